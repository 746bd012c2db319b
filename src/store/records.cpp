/*
 * Converts between the comma-separated value strings of the settings files and the page and item
 * records. Reading goes through SplitValue and Number into CreatePageDt or CreateItemDt, which
 * return false when a value does not fit. Writing goes through the four value functions, which put
 * the fields back in the order they were read. A non-empty UnparsedValue overrides the fields
 * there, so a record that was filled only in part never reaches the file.
 */
#include "store/records.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "report/error_report.h"
#include "store/store_texts.h"
#include "store/value_split.h"
#include "text/sjis.h"

namespace velko::store {

// Empty fields are dropped, so "1,,2" gives two fields and later ones move up. A separator inside
// quotes does not split and the quotes stay in the text: "'a,b',c" gives "'a,b'" and "c". Leading
// spaces are skipped, trailing ones kept; an unclosed quote runs to the end.
std::vector<std::string> SplitValue(std::string_view s, char separator) {
  std::vector<std::string> fields;
  // At most one field per separator and one more: grown once, not field by field.
  fields.reserve(static_cast<std::size_t>(std::count(s.begin(), s.end(), separator)) + 1);
  const std::size_t n = s.size();
  auto isStop = [separator](char c) { return c == separator || c == '\r' || c == '\n' || c == '\'' || c == '"'; };
  std::size_t i = 0;
  while (true) {
    while (i < n && (s[i] == ' ' || s[i] == '\r' || s[i] == '\n')) ++i;
    const std::size_t head = i;
    char quote = 0;
    while (true) {
      while (i < n && (quote ? s[i] != quote : !isStop(s[i]))) ++i;
      if (i < n && (s[i] == '\'' || s[i] == '"')) {
        if (quote == 0) {
          quote = s[i];
        } else {
          quote = 0;  // only the quote of the open kind reaches here
        }
        ++i;
      } else {
        break;
      }
    }
    // Taken before the step over the stop character, which would make a separator in last place
    // look like the end already reached.
    const bool end = i >= n;
    if (i > head) fields.emplace_back(s.substr(head, i - head));
    ++i;
    if (end) break;
  }
  return fields;
}

std::optional<int32_t> ParseInt32(std::string_view f) {
  std::size_t i = 0;
  bool negative = false;
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) negative = f[i++] == '-';
  if (i >= f.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return std::nullopt;
    v = v * 10 + (f[i] - '0');
    // Stopping above 2147483648 keeps the int64_t from overflowing on long digit strings. The
    // extra 1 lets "-2147483648" through; the same digits without a minus are refused by the range
    // check below.
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) return std::nullopt;
  return static_cast<int32_t>(v);
}

namespace {

// A number field; throws the failure of a field that is not a number.
int32_t Number(const std::string& field) {
  std::optional<int32_t> v = ParseInt32(field);
  if (!v) throw report::Failure("'" + field + "' is not a valid integer value");
  return *v;
}

}  // namespace

// Too few fields return false silently, while a field that is not a number throws in Number and is
// reported. By then earlier fields may already be set, so the caller must store the value in
// UnparsedValue on false.
bool CreatePageDt(TPropDirPageIniDt& page, const std::string& value, int mode) {
  try {
    std::vector<std::string> f = SplitValue(value);
    if (mode == 0) {
      if (f.size() < 7) return false;
      page.PageParam1 = Number(f[0]);
      page.PageParam2 = Number(f[1]);
      page.PageParam3 = Number(f[2]);
      page.PageParam4 = Number(f[3]);
      page.PageParam5 = Number(f[4]);
      page.ItemSection = f[5];
      page.Visible = Number(f[6]);
    } else {
      if (f.empty()) return false;
      page.ItemSection = f[0];
    }
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereCreatePageDt, "", texts::kCaptionStorage);
    return false;
  }
}

bool CreateItemDt(TPropDirIniDt& item, const std::string& value, int mode) {
  try {
    std::vector<std::string> f = SplitValue(value);
    if (mode == 0) {
      if (f.size() < 5) return false;
      // A property item's value has no alignment or width, so both get -1 and ItemValue leaves
      // them out.
      item.Alignment = -1;
      item.Width = -1;
      item.Offset = Number(f[0]);
      item.Size = Number(f[1]);
      item.DataType = Number(f[2]);
      item.Format = Number(f[3]);
      item.Visible = Number(f[4]);
      // Cut from the raw value, not joined from the split fields, so that quotes and spacing in
      // the tail survive a rewrite.
      item.ExtraValue = GetExtraValue(value);
    } else {
      if (f.size() < 7) return false;
      item.Alignment = Number(f[0]);
      item.Width = Number(f[1]);
      item.Offset = Number(f[2]);
      item.Size = Number(f[3]);
      item.DataType = Number(f[4]);
      item.Format = Number(f[5]);
      item.Visible = Number(f[6]);
      item.ExtraValue.clear();
    }
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereCreateItemDt, "", texts::kCaptionStorage);
    return false;
  }
}

// Removes the text up to each of the first five commas: "16,4,2,0,1,a,b" leaves "a,b" and returns
// ",a,b". With just five fields no comma is left and the result is empty.
std::string GetExtraValue(const std::string& value) {
  std::string rest = value;
  for (int i = 0; i < 5; ++i) {
    std::size_t comma = rest.find(',');  // ',' is never a second byte
    if (comma != std::string::npos) rest.erase(0, comma + 1);
  }
  return rest.find(',') != std::string::npos ? "," + rest : std::string();
}

// Joins the parts before the first and after the second backslash: "A\B\C" gives "AC", while
// "A\*\C" gets the byte 0xB7 between them. In code page 932 a backslash byte can be the second
// half of a character, hence text::FindChar instead of a plain find.
std::optional<std::string> MakeDisplayName(const std::string& key) {
  const std::size_t b1 = text::FindChar(key, '\\');
  if (b1 == std::string::npos) return std::nullopt;
  const std::size_t b2 = text::FindChar(key, '\\', b1 + 1);
  if (b2 == std::string::npos || b2 + 1 == key.size()) return std::nullopt;
  std::string name = key.substr(0, b1);
  if (key.compare(b1 + 1, b2 - b1 - 1, "*") == 0) name += '\xB7';
  name += key.substr(b2 + 1);
  return name;
}

std::string PageValue(const TPropDirPageIniDt& p) {
  if (!p.UnparsedValue.empty()) return p.UnparsedValue;
  return std::to_string(p.PageParam1) + "," + std::to_string(p.PageParam2) + "," + std::to_string(p.PageParam3) +
         "," + std::to_string(p.PageParam4) + "," + std::to_string(p.PageParam5) + "," + p.ItemSection + "," +
         std::to_string(p.Visible);
}

std::string DirPageValue(const TPropDirPageIniDt& p) {
  return p.UnparsedValue.empty() ? p.ItemSection : p.UnparsedValue;
}

// The visible argument is written in place of item.Visible, but has no effect on an unparsed item.
// ExtraValue brings its own leading comma, so none is added before it.
std::string ItemValue(const TPropDirIniDt& item, int32_t visible) {
  if (!item.UnparsedValue.empty()) return item.UnparsedValue;
  return std::to_string(item.Offset) + "," + std::to_string(item.Size) + "," + std::to_string(item.DataType) + "," +
         std::to_string(item.Format) + "," + std::to_string(visible) + item.ExtraValue;
}

std::string ColumnValue(const TPropDirIniDt& c) {
  if (!c.UnparsedValue.empty()) return c.UnparsedValue;
  return std::to_string(c.Alignment) + "," + std::to_string(c.Width) + "," + std::to_string(c.Offset) + "," +
         std::to_string(c.Size) + "," + std::to_string(c.DataType) + "," + std::to_string(c.Format) + "," +
         std::to_string(c.Visible);
}

// The reference points into item, so it must not outlive the item or a change to its names.
const std::string& ItemKey(const TPropDirIniDt& item) { return item.RawName.empty() ? item.Name : item.RawName; }

}  // namespace velko::store
