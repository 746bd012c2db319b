#include "store/ini_document.h"

#include <algorithm>

#include "text/sjis.h"

namespace velko::store {

std::string_view TrimIni(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

IniDocument::IniDocument(std::string_view text) {
  Section* current = nullptr;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    ParseLine(text.substr(i, end - i), current);
    if (end >= text.size()) break;
    i = end + 1;
    if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;  // CR LF is one break
  }
}

namespace {
// Sections up to this many lines are scanned: a bounded cost per lookup that
// spares the usual small sections an index of their own.
constexpr std::size_t kIndexThreshold = 64;
}

std::size_t IniDocument::NameHash::operator()(std::string_view name) const {
  // FNV-1a over the folded bytes, folded on the fly (no copy per lookup).
  std::size_t h = static_cast<std::size_t>(1469598103934665603ull);  // cut to 32 bits on a 32-bit build
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t len = text::CharLength(name, i);
    for (std::size_t k = 0; k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(name[i + k]);
      if (len == 1 && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
      h = (h ^ c) * 1099511628211ull;
    }
    i += len;
  }
  return h;
}

template <typename A, typename B>
bool IniDocument::NameEq::operator()(const A& a, const B& b) const {
  return text::EqualsIgnoreCase(Of(a), Of(b));
}

namespace {
// A section name is trimmed like any text, except that a control byte right
// after a lead byte stays: cutting it would leave a name ending in a lone
// lead byte, whose "[name]" header would read back as a double-byte
// character instead of the closing bracket.
std::string_view TrimSectionName(std::string_view s) {
  std::string_view t = TrimIni(s);
  const std::size_t start = static_cast<std::size_t>(t.data() - s.data());
  std::size_t end = start + t.size();
  while (end < s.size() && end > start && text::IsLeadByte(static_cast<unsigned char>(s[end - 1])) &&
         !text::IsTrailByte(static_cast<unsigned char>(s[end]))) {
    ++end;  // keep the byte after a trailing lead byte
  }
  return s.substr(start, end - start);
}
}  // namespace

void IniDocument::ParseLine(std::string_view raw, Section*& current) {
  std::string_view line = TrimIni(raw);
  if (line.empty() || line[0] == ';') return;
  if (line[0] == '[' && text::EndsWithChar(line, ']')) {
    current = &AddSection(TrimSectionName(line.substr(1, line.size() - 2)));
    return;
  }
  if (!current) return;  // lines before the first section are dropped
  std::size_t eq = line.find('=');  // '=' is never a second byte
  if (eq == std::string_view::npos) {
    AddLine(*current, std::string(line));
  } else {
    std::string text(TrimIni(line.substr(0, eq)));
    text += '=';
    text += TrimIni(line.substr(eq + 1));
    AddLine(*current, std::move(text));
  }
}

IniDocument::Section& IniDocument::AddSection(std::string_view name) {
  sections_.push_back(Section{std::string(name), {}, nullptr, sections_.end(), sections_.end()});
  auto it = std::prev(sections_.end());
  it->lastSame = it;
  auto [pos, inserted] = first_.insert(SectionList::const_iterator(it));
  if (!inserted) {
    // a later section of a name already present: append it to the chain
    auto head = sections_.erase(*pos, *pos);  // const_iterator -> iterator without a walk
    head->lastSame->nextSame = it;
    head->lastSame = it;
  }
  return *it;
}

void IniDocument::BuildIndex(Section& s) {
  s.index = std::make_unique<KeyIndex>();
  for (auto it = s.lines.begin(); it != s.lines.end(); ++it)
    if (it->eq != std::string::npos) (*s.index)[text::FoldCase(std::string_view(it->text).substr(0, it->eq))].push_back(it);
}

void IniDocument::AddLine(Section& s, std::string text) {
  std::size_t eq = text.find('=');
  s.lines.push_back(Line{std::move(text), eq});
  if (s.index) {
    auto it = std::prev(s.lines.end());
    if (eq != std::string::npos) (*s.index)[text::FoldCase(std::string_view(it->text).substr(0, eq))].push_back(it);
  } else if (s.lines.size() >= kIndexThreshold) {
    BuildIndex(s);
  }
}

IniDocument::LineList::iterator IniDocument::FindLine(Section& s, std::string_view key) {
  if (s.index) {
    auto it = s.index->find(text::FoldCase(key));
    return it == s.index->end() || it->second.empty() ? s.lines.end() : it->second.front();
  }
  for (auto it = s.lines.begin(); it != s.lines.end(); ++it)
    if (it->eq != std::string::npos && text::EqualsIgnoreCase(std::string_view(it->text).substr(0, it->eq), key))
      return it;
  return s.lines.end();
}

const IniDocument::Section* IniDocument::Find(std::string_view name) const {
  auto it = first_.find(name);
  return it == first_.end() ? nullptr : &**it;
}

IniDocument::Section* IniDocument::Find(std::string_view name) {
  return const_cast<Section*>(static_cast<const IniDocument*>(this)->Find(name));
}

std::string IniDocument::Read(std::string_view section, std::string_view key, std::string_view def) const {
  Section* s = const_cast<IniDocument*>(this)->Find(section);
  if (!s) return std::string(def);
  auto line = FindLine(*s, key);
  return line == s->lines.end() ? std::string(def) : line->text.substr(line->eq + 1);
}

void IniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = Find(section);
  if (!s) s = &AddSection(section);
  std::string text(key);
  text += '=';
  text += value;
  auto line = FindLine(*s, key);
  if (line != s->lines.end()) {
    line->text = std::move(text);  // same folded name: the index stays valid
    line->eq = key.size();
    return;
  }
  AddLine(*s, std::move(text));
}

void IniDocument::EraseSection(std::string_view section) {
  auto found = first_.find(section);
  if (found == first_.end()) return;
  SectionList::iterator victim = sections_.erase(*found, *found);
  first_.erase(found);
  // the next section of the same name, if any, becomes the first
  if (victim->nextSame != sections_.end()) {
    victim->nextSame->lastSame = victim->lastSame;
    first_.insert(SectionList::const_iterator(victim->nextSame));
  }
  sections_.erase(victim);
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = Find(section);
  if (!s) return;
  auto line = FindLine(*s, key);
  if (line == s->lines.end()) return;
  if (s->index) {
    auto it = s->index->find(text::FoldCase(key));
    it->second.erase(it->second.begin());
    if (it->second.empty()) s->index->erase(it);
  }
  s->lines.erase(line);
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const Section* s = Find(section);
  if (!s) return names;
  names.reserve(s->lines.size());
  for (const Line& l : s->lines) names.push_back(l.eq == std::string::npos ? std::string() : l.text.substr(0, l.eq));
  return names;
}

bool IniDocument::SectionExists(std::string_view section) const {
  const Section* s = Find(section);
  return s && !s->lines.empty();
}

bool IniDocument::KeyExists(std::string_view section, std::string_view key) const {
  Section* s = const_cast<IniDocument*>(this)->Find(section);
  if (!s) return false;
  if (key.empty()) {
    for (const Line& l : s->lines)
      if (l.eq == std::string::npos || l.eq == 0) return true;
    return false;
  }
  return FindLine(*s, key) != s->lines.end();
}

std::vector<std::string> IniDocument::Lines() const {
  std::vector<std::string> lines;
  for (const Section& s : sections_) {
    lines.push_back("[" + s.name + "]");
    for (const Line& l : s.lines) lines.push_back(l.text);
    lines.emplace_back();
  }
  return lines;
}

void IniDocument::SetLines(const std::vector<std::string>& lines) {
  first_.clear();
  sections_.clear();
  Section* current = nullptr;
  for (const std::string& l : lines) {
    // a line of the view may itself hold line breaks: parse each part
    std::string_view rest(l);
    while (true) {
      std::size_t br = rest.find_first_of("\r\n");
      ParseLine(rest.substr(0, br), current);
      if (br == std::string_view::npos) break;
      rest.remove_prefix(br + 1);
    }
  }
}

std::string IniDocument::Text() const {
  std::string out;
  for (const Section& s : sections_) {
    out += '[';
    out += s.name;
    out += "]\r\n";
    for (const Line& l : s.lines) {
      out += l.text;
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace velko::store
