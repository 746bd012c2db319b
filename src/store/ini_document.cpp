#include "store/ini_document.h"

#include <algorithm>
#include <cstring>

#include "text/sjis.h"

namespace velko::store {

namespace {

// Sections up to this many lines are scanned: a bounded cost per lookup that
// spares the usual small sections an index of their own.
constexpr std::size_t kScanLimit = 8;
// A section is compacted once it holds more deleted lines than this and
// than live ones, which keeps a deletion O(1) amortised.
constexpr std::size_t kCompactMin = 16;

// A hash of the name with every ASCII capital lowered, eight bytes at a time.
// Names equal under EqualsIgnoreCase differ only in the case of single-byte
// letters, so they hash alike; lowering a second byte too only makes a rare
// collision, which the comparison then settles.
std::size_t FoldedHash(std::string_view name) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = name.size() * kMul;
  auto mix = [&h](std::uint64_t w) {
    h = (h ^ text::LowerAscii8(w)) * kMul;
    h ^= h >> 32;
  };
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, name.data() + i, 8);
    mix(w);
  }
  const std::size_t rest = name.size() - i;
  const char* tail = name.data() + i;
  if (rest >= 4) {  // two four-byte loads that may overlap
    std::uint32_t lo, hi;
    std::memcpy(&lo, tail, 4);
    std::memcpy(&hi, tail + rest - 4, 4);
    mix(lo | std::uint64_t{hi} << 32);
  } else if (rest > 0) {
    std::uint64_t w = static_cast<unsigned char>(tail[0]);
    w |= std::uint64_t{static_cast<unsigned char>(tail[rest / 2])} << 8;
    w |= std::uint64_t{static_cast<unsigned char>(tail[rest - 1])} << 16;
    mix(w);
  }
  // every input bit reaches the low bits the tables use
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

}  // namespace

std::size_t IniDocument::NameHash::operator()(std::string_view name) const { return FoldedHash(name); }

template <typename A, typename B>
bool IniDocument::NameEq::operator()(const A& a, const B& b) const {
  return text::EqualsIgnoreCase(Of(a), Of(b));
}

IniDocument::IniDocument(std::string_view text) { Load(std::string(text)); }

// The lines' texts move down in buffer_ as the scan goes, which it allows.
void IniDocument::Load(std::string text) {
  buffer_ = std::move(text);
  ParseState state;
  ForEachIniLine(buffer_, [&](const IniLine& line) { ParseLine(line, state); });
  EndSection(state);
  buffer_.resize(state.write);
  if (buffer_.capacity() / 5 * 4 > buffer_.size()) buffer_.shrink_to_fit();  // keep the memory near the file's size
}

void IniDocument::ParseLine(const IniLine& line, ParseState& state) {
  switch (line.kind) {
    case IniLine::Kind::Blank:
    case IniLine::Kind::Comment:
      return;
    case IniLine::Kind::Header:
      EndSection(state);
      state.current = &AddSection(line.name);
      return;
    case IniLine::Kind::Entry:
      if (!state.current) return;  // lines before the first section are dropped
      state.pending.push_back(ParsedLine(line.name, line.value, line.hasEq, state));
      return;
  }
}

void IniDocument::EndSection(ParseState& state) {
  if (!state.current || state.pending.empty()) return;
  Section& s = *state.current;
  if (s.lines.empty() && !s.index) {
    s.lines.assign(state.pending.begin(), state.pending.end());  // one block of the exact size
    s.live = s.lines.size();
  } else {
    for (const Line& l : state.pending) AddLine(s, l);
  }
  state.pending.clear();
}

IniDocument::IniDocument(IniDocument&& o) noexcept { *this = std::move(o); }

IniDocument& IniDocument::operator=(IniDocument&& o) noexcept {
  if (this == &o) return *this;
  const SectionList::iterator oldEnd = o.sections_.end();
  buffer_ = std::move(o.buffer_);
  owned_ = std::move(o.owned_);
  freeOwned_ = std::move(o.freeOwned_);
  sections_ = std::move(o.sections_);
  first_ = std::move(o.first_);
  last_ = std::move(o.last_);
  for (Section& section : sections_) {
    if (section.nextSame == oldEnd) section.nextSame = sections_.end();
  }
  o.sections_.clear();
  o.first_.clear();
  return *this;
}

IniDocument::Section& IniDocument::AddSection(std::string_view name) {
  sections_.push_back(Section{std::string(name), {}, 0, nullptr, sections_.end(), sections_.end()});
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

// key and value lie in buffer_ at or after state.write, in this order.
IniDocument::Line IniDocument::ParsedLine(std::string_view key, std::string_view value, bool hasEq,
                                          ParseState& state) {
  const std::size_t len = key.size() + (hasEq ? 1 + value.size() : 0);
  if (len < kDeleted && state.write + len <= kOwned) {
    Line l{static_cast<std::uint32_t>(state.write), static_cast<std::uint32_t>(len),
           hasEq ? static_cast<std::uint32_t>(key.size()) : kNoEq};
    char* out = buffer_.data() + state.write;
    std::memmove(out, key.data(), key.size());
    if (hasEq) {
      // the "=" lands at or before the one read, the value at or before its own place
      out[key.size()] = '=';
      std::memmove(out + key.size() + 1, value.data(), value.size());
    }
    state.write += len;
    return l;
  }
  // beyond what 32-bit offsets reach: the line keeps its own text
  std::string text(key);
  if (hasEq) {
    text += '=';
    text += value;
  }
  Line l{0, kDeleted, kNoEq};  // no slot yet
  SetOwned(l, std::move(text), hasEq ? key.size() : std::string::npos);
  return l;
}

void IniDocument::AddLine(Section& s, Line line) {
  s.lines.push_back(line);
  ++s.live;
  // a table that covered every line goes on covering them all
  if (s.index && s.index->covered == s.lines.size() - 1) {
    ++s.index->covered;
    if (EqOf(line) != std::string::npos) IndexInsert(*s.index, s, static_cast<std::uint32_t>(s.lines.size() - 1));
  }
}

std::string_view IniDocument::TextOf(const Line& l) const {
  if (l.len == kOwned) return owned_[l.pos].text;
  return std::string_view(buffer_.data() + l.pos, l.len);
}

std::size_t IniDocument::EqOf(const Line& l) const {
  if (l.len == kOwned) return owned_[l.pos].eq;
  return l.eq == kNoEq ? std::string::npos : l.eq;
}

void IniDocument::SetOwned(Line& l, std::string text, std::size_t eq) {
  if (l.len != kOwned) {
    if (freeOwned_.empty()) {
      owned_.push_back(OwnedLine{});
      l.pos = static_cast<std::uint32_t>(owned_.size() - 1);
    } else {
      l.pos = freeOwned_.back();
      freeOwned_.pop_back();
    }
    l.len = kOwned;
  }
  owned_[l.pos] = OwnedLine{std::move(text), eq};
}

void IniDocument::Release(Line& l) {
  if (l.len == kOwned) {
    owned_[l.pos] = OwnedLine{};
    freeOwned_.push_back(l.pos);
  }
  l.len = kDeleted;
}

std::size_t IniDocument::IndexSlot(const KeyIndex& index, const Section& s, std::string_view key) const {
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t i = FoldedHash(key) & mask;; i = (i + 1) & mask) {
    const std::uint32_t v = index.slots[i];
    if (v == 0 || text::EqualsIgnoreCase(KeyOf(s.lines[v - 1]), key)) return i;
  }
}

void IniDocument::IndexInsert(KeyIndex& index, const Section& s, std::uint32_t pos) const {
  if ((index.count + 1) * 4 > index.slots.size() * 3) {  // keep the table at most 3/4 full
    std::vector<std::uint32_t> old(std::max<std::size_t>(16, index.slots.size() * 2), 0);
    old.swap(index.slots);
    for (std::uint32_t v : old)
      if (v) index.slots[IndexSlot(index, s, KeyOf(s.lines[v - 1]))] = v;
  }
  const std::size_t i = IndexSlot(index, s, KeyOf(s.lines[pos]));
  const std::uint32_t first = index.slots[i];
  if (first == 0) {
    index.slots[i] = pos + 1;
    ++index.count;
    return;
  }
  // a later line of a key already present: the end of its chain
  auto t = index.tail.find(first - 1);
  if (t == index.tail.end()) {
    index.next[first - 1] = pos;
    index.tail.emplace(first - 1, pos);
  } else {
    index.next[t->second] = pos;
    t->second = pos;
  }
}

void IniDocument::IndexRemoveFirst(KeyIndex& index, const Section& s, std::uint32_t pos) const {
  std::size_t i = IndexSlot(index, s, KeyOf(s.lines[pos]));
  auto n = index.next.find(pos);
  if (n != index.next.end()) {
    // the next line of the key becomes its first
    const std::uint32_t second = n->second;
    index.next.erase(n);
    index.slots[i] = second + 1;
    auto t = index.tail.find(pos);
    const std::uint32_t last = t->second;
    index.tail.erase(t);
    if (last != second) index.tail.emplace(second, last);
    return;
  }
  // the key's only line: empty its slot and move up the entries probed past it
  const std::size_t mask = index.slots.size() - 1;
  std::size_t j = i;
  while (true) {
    j = (j + 1) & mask;
    const std::uint32_t v = index.slots[j];
    if (v == 0) break;
    const std::size_t home = FoldedHash(KeyOf(s.lines[v - 1])) & mask;
    // v may move to i when its home is not cyclically within (i, j]
    const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (!between) {
      index.slots[i] = v;
      i = j;
    }
  }
  index.slots[i] = 0;
  --index.count;
}

void IniDocument::BuildIndex(const Section& s) const {
  s.index = std::make_unique<KeyIndex>();
  std::size_t size = 16;
  while (size * 3 < s.live * 4) size *= 2;
  s.index->slots.assign(size, 0);
}

std::size_t IniDocument::FindLine(const Section& s, std::string_view key) const {
  if (!s.index && s.lines.size() > kScanLimit) BuildIndex(s);
  if (s.index) {
    KeyIndex& index = *s.index;
    std::size_t slot = IndexSlot(index, s, key);
    if (index.slots[slot]) return index.slots[slot] - 1;
    // Not among the covered lines: cover the next ones until the key turns
    // up. A reader walking the keys in order finds each one in the next line,
    // at the slot the lookup just probed.
    const std::size_t tableSize = index.slots.size();
    while (index.covered < s.lines.size()) {
      const std::uint32_t p = static_cast<std::uint32_t>(index.covered++);
      const Line& l = s.lines[p];
      if (l.len == kDeleted || EqOf(l) == std::string::npos) continue;
      if (!text::EqualsIgnoreCase(KeyOf(l), key)) {
        IndexInsert(index, s, p);
        continue;
      }
      if (index.slots.size() != tableSize || index.slots[slot] || (index.count + 1) * 4 > tableSize * 3) {
        IndexInsert(index, s, p);  // the table grew, the slot was taken or the table must grow
      } else {
        index.slots[slot] = p + 1;
        ++index.count;
      }
      return p;
    }
    return kNoLine;
  }
  for (std::size_t p = 0; p < s.lines.size(); ++p) {
    const Line& l = s.lines[p];
    if (l.len == kDeleted) continue;
    const std::size_t eq = EqOf(l);
    if (eq != std::string::npos && text::EqualsIgnoreCase(TextOf(l).substr(0, eq), key)) return p;
  }
  return kNoLine;
}

void IniDocument::Compact(Section& s) {
  std::erase_if(s.lines, [](const Line& l) { return l.len == kDeleted; });
  s.index.reset();  // positions moved: the next lookup rebuilds it
}

const IniDocument::Section* IniDocument::Find(std::string_view name) const {
  if (last_.section && text::EqualsIgnoreCase(last_.section->name, name)) return last_.section;
  auto it = first_.find(name);
  if (it == first_.end()) return nullptr;
  last_.section = &**it;
  return last_.section;
}

IniDocument::Section* IniDocument::Find(std::string_view name) {
  return const_cast<Section*>(static_cast<const IniDocument*>(this)->Find(name));
}

std::string IniDocument::Read(std::string_view section, std::string_view key, std::string_view def) const {
  const Section* s = Find(section);
  if (!s) return std::string(def);
  const std::size_t p = FindLine(*s, key);
  if (p == kNoLine) return std::string(def);
  const Line& l = s->lines[p];
  return std::string(TextOf(l).substr(EqOf(l) + 1));
}

void IniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = Find(section);
  if (!s) s = &AddSection(section);
  std::string text;
  text.reserve(key.size() + 1 + value.size());
  text += key;
  text += '=';
  text += value;
  const std::size_t p = FindLine(*s, key);
  if (p != kNoLine) {
    SetOwned(s->lines[p], std::move(text), key.size());  // same folded name: the index stays valid
    return;
  }
  Line l{0, kDeleted, kNoEq};  // no slot yet
  SetOwned(l, std::move(text), key.size());
  AddLine(*s, l);
}

void IniDocument::EraseSection(std::string_view section) {
  auto found = first_.find(section);
  if (found == first_.end()) return;
  SectionList::iterator victim = sections_.erase(*found, *found);
  first_.erase(found);
  last_.section = nullptr;
  // the next section of the same name, if any, becomes the first
  if (victim->nextSame != sections_.end()) {
    victim->nextSame->lastSame = victim->lastSame;
    first_.insert(SectionList::const_iterator(victim->nextSame));
  }
  for (Line& l : victim->lines) Release(l);
  sections_.erase(victim);
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = Find(section);
  if (!s) return;
  const std::size_t p = FindLine(*s, key);
  if (p == kNoLine) return;
  if (s->index) IndexRemoveFirst(*s->index, *s, static_cast<std::uint32_t>(p));
  Release(s->lines[p]);
  --s->live;
  const std::size_t deleted = s->lines.size() - s->live;
  if (deleted > kCompactMin && deleted > s->live) Compact(*s);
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
  names.reserve(s->live);
  for (const Line& l : s->lines) {
    if (l.len == kDeleted) continue;
    const std::size_t eq = EqOf(l);
    names.emplace_back(eq == std::string::npos ? std::string_view() : TextOf(l).substr(0, eq));
  }
  return names;
}

bool IniDocument::SectionExists(std::string_view section) const {
  const Section* s = Find(section);
  return s && s->live > 0;
}

bool IniDocument::KeyExists(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return false;
  if (key.empty()) {
    for (const Line& l : s->lines) {
      if (l.len == kDeleted) continue;
      const std::size_t eq = EqOf(l);
      if (eq == std::string::npos || eq == 0) return true;
    }
    return false;
  }
  return FindLine(*s, key) != kNoLine;
}

std::vector<std::string> IniDocument::Lines() const {
  std::vector<std::string> lines;
  for (const Section& s : sections_) {
    lines.push_back("[" + s.name + "]");
    for (const Line& l : s.lines)
      if (l.len != kDeleted) lines.emplace_back(TextOf(l));
    lines.emplace_back();
  }
  return lines;
}

void IniDocument::SetLines(const std::vector<std::string>& lines) {
  last_.section = nullptr;
  first_.clear();
  sections_.clear();
  owned_.clear();
  freeOwned_.clear();
  // a line of the view may itself hold line breaks: each part is a line
  std::size_t total = 0;
  for (const std::string& l : lines) total += l.size() + 1;
  std::string text;
  text.reserve(total);
  for (const std::string& l : lines) {
    text += l;
    text += '\n';
  }
  Load(std::move(text));
}

std::string IniDocument::Text() const {
  std::size_t size = 0;
  for (const Section& s : sections_) {
    size += s.name.size() + 6;  // "[" name "]" CR LF, and the empty line
    for (const Line& l : s.lines)
      if (l.len != kDeleted) size += TextOf(l).size() + 2;
  }
  std::string out(size, '\0');
  char* p = out.data();
  auto put = [&p](std::string_view t) {
    std::memcpy(p, t.data(), t.size());
    p += t.size();
  };
  for (const Section& s : sections_) {
    put("[");
    put(s.name);
    put("]\r\n");
    for (const Line& l : s.lines) {
      if (l.len == kDeleted) continue;
      put(TextOf(l));
      put("\r\n");
    }
    put("\r\n");
  }
  return out;
}

}  // namespace velko::store
