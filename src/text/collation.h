#pragma once
// Ordering of texts by the user's locale, case sensitive: ICU's collator on
// Linux, lstrcmpA on Windows. The order of the sorted unused-items list.
#include <memory>
#include <string>
#include <string_view>

namespace velko::text {

class LocaleCollator {
 public:
  // localeName empty: the user's default locale (LANG / LC_ALL as ICU reads
  // it; on Windows the thread's locale, as lstrcmpA uses it).
  explicit LocaleCollator(const std::string& localeName = {});
  ~LocaleCollator();
  LocaleCollator(const LocaleCollator&) = delete;
  LocaleCollator& operator=(const LocaleCollator&) = delete;

  // <0, 0, >0 as a is ordered before, equal to or after b; both code page 932.
  int Compare(std::string_view a, std::string_view b) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velko::text
