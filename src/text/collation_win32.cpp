#include <windows.h>

#include <string>

#include "text/codec.h"
#include "text/collation.h"

namespace velko::text {

// The user's locale is the thread's: lstrcmpA. A named locale ("ja_JP")
// compares with CompareStringA in that locale, which is what lstrcmpA does
// on a thread of that locale.
struct LocaleCollator::Impl {
  LCID locale = 0;  // 0: lstrcmpA
};

LocaleCollator::LocaleCollator(const std::string& localeName) : impl_(std::make_unique<Impl>()) {
  if (localeName.empty()) return;
  std::wstring name;
  for (char c : localeName) {
    if (c == '.' || c == '@') break;  // "ja_JP.UTF-8": the code set is not part of a Windows name
    name += c == '_' ? L'-' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  impl_->locale = LocaleNameToLCID(name.c_str(), 0);
}

LocaleCollator::~LocaleCollator() = default;

int LocaleCollator::Compare(std::string_view a, std::string_view b) const {
  const std::string sa(a);
  const std::string sb(b);
  int r = 0;
  if (impl_->locale == 0) {
    r = lstrcmpA(sa.c_str(), sb.c_str());
  } else {
    r = CompareStringA(impl_->locale, 0, sa.c_str(), -1, sb.c_str(), -1);
    if (r == 0) throw EncodingError("texts cannot be compared");
    r -= CSTR_EQUAL;
  }
  if (r == 0) return a < b ? -1 : (b < a ? 1 : 0);  // stable tie-break on bytes
  return r < 0 ? -1 : 1;
}

}  // namespace velko::text
