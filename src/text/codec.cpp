#include "text/codec.h"

#include "text/sjis.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <cstring>
#include <iterator>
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

// Opening a converter costs more than converting one caption, and the dialog
// converts hundreds: each thread keeps one per charset and resets it per use.
UConverter* Cached(const char* name) {
  struct Slot {
    const char* name;
    ConverterPtr conv;
  };
  thread_local std::vector<Slot> slots;
  for (Slot& s : slots) {
    if (std::strcmp(s.name, name) == 0) {
      ucnv_reset(s.conv.get());
      return s.conv.get();
    }
  }
  slots.push_back({name, Open(name)});
  return slots.back().conv.get();
}

// Converts with ICU's ucnv_convert between two named charsets; strict makes an
// unmappable or illegal sequence an error instead of a substitution.
std::string Convert(const char* to, const char* from, std::string_view in, bool strict) {
  if (in.empty()) return {};
  UConverter* src = Cached(from);
  UConverter* dst = Cached(to);
  UErrorCode status = U_ZERO_ERROR;
  if (strict) {
    ucnv_setToUCallBack(src, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(dst, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  } else {
    // Illegal input bytes become U+FFFD rather than stopping.
    ucnv_setToUCallBack(src, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(dst, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
  }
  if (U_FAILURE(status)) throw EncodingError("cannot configure the converter");

  std::string out(in.size() * 4 + 16, '\0');
  UChar pivot[1024];
  UChar* pivotSource = pivot;
  UChar* pivotTarget = pivot;
  const char* source = in.data();
  const char* sourceLimit = in.data() + in.size();
  char* target = out.data();
  ucnv_convertEx(dst, src, &target, out.data() + out.size(), &source, sourceLimit,
                 pivot, &pivotSource, &pivotTarget, pivot + std::size(pivot),
                 /*reset=*/true, /*flush=*/true, &status);
  if (U_FAILURE(status)) {
    throw EncodingError(std::string("text cannot be converted from ") + from + " to " + to);
  }
  out.resize(static_cast<size_t>(target - out.data()));
  return out;
}

// ICU's windows-31j differs from the Windows code page 932 table in the
// single bytes: it swaps the controls 0x1A, 0x1C and 0x7F, has no 0x80, and
// substitutes U+001A for a byte it cannot read. So ASCII is copied as it is,
// 0x80 is U+0080, and only the runs of other characters go through ICU.
constexpr std::string_view kUtf8Of80 = "\xC2\x80";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// A run of non-ASCII code page 932 characters; what ICU substitutes becomes U+FFFD.
void DecodeRun(std::string_view run, std::string& out) {
  if (run.empty()) return;
  for (char c : Convert("UTF-8", "windows-31j", run, false)) {
    if (c == '\x1A') {
      out += kReplacement;
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (IsAscii(utf8[i])) {
      out += utf8[i++];
    } else if (utf8.substr(i, kUtf8Of80.size()) == kUtf8Of80) {
      out += '\x80';
      i += kUtf8Of80.size();
    } else {
      std::size_t end = i;
      while (end < utf8.size() && !IsAscii(utf8[end]) && utf8.substr(end, kUtf8Of80.size()) != kUtf8Of80) ++end;
      const std::string_view run = utf8.substr(i, end - i);
      const std::string encoded = Convert("windows-31j", "UTF-8", run, true);
      // ICU drops default-ignorable characters and maps a few one way only;
      // the code page's table keeps exactly what reads back the same.
      if (Cp932ToUtf8(encoded) != run) throw EncodingError("text cannot be converted from UTF-8 to windows-31j");
      out += encoded;
      i = end;
    }
  }
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  std::size_t runStart = 0;
  std::size_t i = 0;
  while (i < cp932.size()) {
    const std::size_t len = CharLength(cp932, i);
    const bool single80 = len == 1 && static_cast<unsigned char>(cp932[i]) == 0x80;
    if (len == 1 && (IsAscii(cp932[i]) || single80)) {
      DecodeRun(cp932.substr(runStart, i - runStart), out);
      if (single80) {
        out += kUtf8Of80;
      } else {
        out += cp932[i];
      }
      runStart = i + 1;
    }
    i += len;
  }
  DecodeRun(cp932.substr(runStart), out);
  return out;
}
bool CanEncodeCp932(std::string_view utf8) {
  try {
    Utf8ToCp932(utf8);
    return true;
  } catch (const EncodingError&) {
    return false;
  }
}

}  // namespace velko::text
