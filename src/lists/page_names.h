#pragma once
// Which names a property page may take. A page's name is a key of the
// property file: the file trims keys, ends them at "=", reads ";" lines as
// comments and compares keys without regard to ASCII case, so two equal
// names would merge two pages. The dialog's rename and velko-settings' set
// refuse the same names; each words the refusal its own way.
#include <cstddef>
#include <string>
#include <vector>

namespace velko::lists {

enum class PageNameFault {
  None,
  Empty,
  Encoding,   // not whole code page 932 characters
  Control,    // a control character
  Equals,     // "=" anywhere
  Semicolon,  // ";" first
  Spaces,     // a space first or last
  Duplicate,  // another page has it (ASCII case aside)
};

struct PageNameCheck {
  PageNameFault fault = PageNameFault::None;
  std::size_t clash = 0;  // Duplicate: the index of the page that has the name
};

// `captions` are the pages' names in display order; `renamed` is the index of
// the page taking the name (a case-only change of its own name is allowed).
PageNameCheck CheckPageName(const std::string& name, const std::vector<std::string>& captions, std::size_t renamed);

// Whole code page 932 characters only: decoding and encoding again gives the
// same bytes.
bool IsWholeCp932(const std::string& s);

}  // namespace velko::lists
