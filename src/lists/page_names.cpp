/*
 * Tests a proposed page name against one rule after another and returns the first fault found. The
 * order matters: front() needs a name that is not empty, and the walk by characters comes after
 * the encoding test.
 */
#include "lists/page_names.h"

#include "text/codec.h"
#include "text/sjis.h"

namespace velko::lists {

bool IsWholeCp932(const std::string& s) {
  try {
    // Bytes that decode but encode back differently are refused as well.
    return text::Utf8ToCp932(text::Cp932ToUtf8(s)) == s;
  } catch (const text::EncodingError&) {
    return false;
  }
}

PageNameCheck CheckPageName(const std::string& name, const std::vector<std::string>& captions, std::size_t renamed) {
  using F = PageNameFault;
  if (name.empty()) return {F::Empty};
  if (!IsWholeCp932(name)) return {F::Encoding};
  for (std::size_t i = 0; i < name.size(); i += text::CharLength(name, i)) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return {F::Control};
  }
  if (text::FindChar(name, '=') != std::string::npos) return {F::Equals};
  if (name.front() == ';') return {F::Semicolon};
  if (name.front() == ' ' || text::EndsWithChar(name, ' ')) return {F::Spaces};
  // An index in renamed beyond the captions exempts no page.
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (i != renamed && text::EqualsIgnoreCase(captions[i], name)) return {F::Duplicate, i};
  }
  return {};
}

}  // namespace velko::lists
