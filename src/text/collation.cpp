#include "text/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "text/codec.h"

namespace velko::text {

struct LocaleCollator::Impl {
  std::string localeName;
  std::unique_ptr<icu::Collator> collator;  // opened at the first comparison

  icu::Collator& Opened() {
    if (collator) return *collator;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = localeName.empty() ? icu::Locale::getDefault() : icu::Locale(localeName.c_str());
    collator.reset(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) {
      status = U_ZERO_ERROR;
      collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !collator) {
      collator.reset();
      throw EncodingError("no collator available");
    }
    // Tertiary strength keeps letter case significant.
    collator->setStrength(icu::Collator::TERTIARY);
    return *collator;
  }
};

// Opening ICU's collator reads its rules: a dialog that never sorts never pays it.
LocaleCollator::LocaleCollator(const std::string& localeName) : impl_(std::make_unique<Impl>()) {
  impl_->localeName = localeName;
}

LocaleCollator::~LocaleCollator() = default;

int LocaleCollator::Compare(std::string_view a, std::string_view b) const {
  std::string ua = Cp932ToUtf8(a);
  std::string ub = Cp932ToUtf8(b);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = impl_->Opened().compareUTF8(ua, ub, status);
  if (U_FAILURE(status)) throw EncodingError("texts cannot be compared");
  if (r == UCOL_EQUAL) return a < b ? -1 : (b < a ? 1 : 0);  // stable tie-break on bytes
  return r == UCOL_LESS ? -1 : 1;
}

}  // namespace velko::text
