#include "text/codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>
#include <vector>

namespace velko::text {
namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr Open(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr conv(ucnv_open(name, &status));
  if (U_FAILURE(status) || !conv) {
    throw EncodingError(std::string("cannot open the converter ") + name);
  }
  return conv;
}

// Converts with ICU's ucnv_convert between two named charsets; strict makes an
// unmappable or illegal sequence an error instead of a substitution.
std::string Convert(const char* to, const char* from, std::string_view in, bool strict) {
  if (in.empty()) return {};
  ConverterPtr src = Open(from);
  ConverterPtr dst = Open(to);
  UErrorCode status = U_ZERO_ERROR;
  if (strict) {
    ucnv_setToUCallBack(src.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(dst.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  } else {
    // Illegal input bytes become U+FFFD rather than stopping.
    ucnv_setToUCallBack(src.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(dst.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
  }
  if (U_FAILURE(status)) throw EncodingError("cannot configure the converter");

  std::string out(in.size() * 4 + 16, '\0');
  std::vector<UChar> pivot(1024);
  UChar* pivotSource = pivot.data();
  UChar* pivotTarget = pivot.data();
  const char* source = in.data();
  const char* sourceLimit = in.data() + in.size();
  char* target = out.data();
  ucnv_convertEx(dst.get(), src.get(), &target, out.data() + out.size(), &source, sourceLimit,
                 pivot.data(), &pivotSource, &pivotTarget, pivot.data() + pivot.size(),
                 /*reset=*/true, /*flush=*/true, &status);
  if (U_FAILURE(status)) {
    throw EncodingError(std::string("text cannot be converted from ") + from + " to " + to);
  }
  out.resize(static_cast<size_t>(target - out.data()));
  return out;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) { return Convert("windows-31j", "UTF-8", utf8, true); }

std::string Cp932ToUtf8(std::string_view cp932) { return Convert("UTF-8", "windows-31j", cp932, false); }

bool CanEncodeCp932(std::string_view utf8) {
  try {
    Utf8ToCp932(utf8);
    return true;
  } catch (const EncodingError&) {
    return false;
  }
}

}  // namespace velko::text
