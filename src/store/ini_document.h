#pragma once
// The INI document: a whole file held in memory, sections and
// lines in file order, section and key names compared without regard to
// letter case (ASCII letters of single-byte characters only; double-byte
// characters compare as they are), lookups taking the first match.
// Sections and keys are indexed so that n writes cost O(n) in all. Loaded
// lines stay in one buffer until written, so a document takes little more
// memory than its file. Lookups fill caches (the last section found, a
// section's key table), so even const use is for one thread at a time.
#include <concepts>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "store/ini_lines.h"

namespace velko::store {

class IniDocument {
 public:
  IniDocument() = default;
  // Parses text as on load (CR LF, LF or CR line breaks; a leading
  // byte-order mark skipped).
  explicit IniDocument(std::string_view text);
  // The same, keeping the string's own storage for the lines.
  template <typename S>
    requires std::same_as<S, std::string>
  explicit IniDocument(S&& text) {
    Load(std::move(text));
  }
  // A section chain ends at sections_.end(), which a moved list does not
  // keep: the moves re-point those ends.
  IniDocument(IniDocument&& o) noexcept;
  IniDocument& operator=(IniDocument&& o) noexcept;
  IniDocument(const IniDocument&) = delete;
  IniDocument& operator=(const IniDocument&) = delete;

  // Read value: the text after the first "=" of the key's line, or def.
  std::string Read(std::string_view section, std::string_view key, std::string_view def = {}) const;
  // Write value: in place when the key exists, else at the end of the
  // section; a missing section is added at the end of the document.
  void Write(std::string_view section, std::string_view key, std::string_view value);
  // Removes the (first) section of that name with all its lines.
  void EraseSection(std::string_view section);
  // Removes the (first) line of that key.
  void DeleteKey(std::string_view section, std::string_view key);

  std::vector<std::string> SectionNames() const;
  // Names of the section's lines in order; a line without "=" gives "".
  std::vector<std::string> KeyNames(std::string_view section) const;
  // True when the section has at least one line.
  bool SectionExists(std::string_view section) const;
  // True when key is among KeyNames(section).
  bool KeyExists(std::string_view section, std::string_view key) const;

  // Lines view: per section "[name]", its lines, one empty line.
  std::vector<std::string> Lines() const;
  // Replaces the whole document by lines, parsed as on load.
  void SetLines(const std::vector<std::string>& lines);
  // The text a save writes: every line of the view followed by CR LF.
  std::string Text() const;

 private:
  // A line as kept: its text "key=value" (or a line without "="). A loaded
  // line is a slice of buffer_; a written one owns its text in owned_.
  struct Line {
    std::uint32_t pos;  // offset in buffer_, or index in owned_
    std::uint32_t len;  // length in buffer_, or kOwned / kDeleted
    std::uint32_t eq;   // position of the first "=" of a slice, kNoEq when none
  };
  struct OwnedLine {
    std::string text;
    std::size_t eq;  // npos when none
  };
  // Positions of a section's lines by key, letter case ignored: an open
  // addressing table of the first live line of each key, and for keys that
  // occur again the later lines as a chain. Made by the first lookup, it
  // takes in the lines from the first on as lookups need them.
  struct KeyIndex {
    std::vector<std::uint32_t> slots;  // line position + 1; 0 is empty
    std::size_t count = 0;
    std::size_t covered = 0;  // lines [0, covered) are in the table
    std::unordered_map<std::uint32_t, std::uint32_t> next;  // line -> next line of its key
    std::unordered_map<std::uint32_t, std::uint32_t> tail;  // first line -> last line of its key
  };
  struct Section;
  using SectionList = std::list<Section>;
  struct Section {
    std::string name;
    std::vector<Line> lines;  // deleted lines stay as kDeleted until compacted
    std::size_t live = 0;     // lines not deleted
    // mutable: built by the first lookup, which may be a const one
    mutable std::unique_ptr<KeyIndex> index;
    // Later sections of the same name form a chain from the first one, so
    // that erasing the first finds its successor without a scan.
    SectionList::iterator nextSame;
    SectionList::iterator lastSame;  // kept up to date in the first of the chain
  };
  // The first section of each name (letter case ignored), looked up by text.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
    std::size_t operator()(SectionList::const_iterator it) const { return (*this)(it->name); }
  };
  struct NameEq {
    using is_transparent = void;
    static std::string_view Of(std::string_view s) { return s; }
    static std::string_view Of(SectionList::const_iterator it) { return it->name; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const;
  };
  static constexpr std::uint32_t kOwned = 0xFFFFFFFF;
  static constexpr std::uint32_t kDeleted = 0xFFFFFFFE;
  static constexpr std::uint32_t kNoEq = 0xFFFFFFFF;
  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

  // A parse in progress over buffer_: each kept line's text is moved down to
  // `write` (never past the bytes still to read); the lines of the current
  // section gather in pending and move into it in one piece when it ends.
  struct ParseState {
    Section* current = nullptr;
    std::vector<Line> pending;
    std::size_t write = 0;
  };
  // Takes text as buffer_ and parses it in place.
  void Load(std::string text);
  void ParseLine(const IniLine& line, ParseState& state);
  void EndSection(ParseState& state);
  Section& AddSection(std::string_view name);
  Line ParsedLine(std::string_view key, std::string_view value, bool hasEq, ParseState& state);
  void AddLine(Section& s, Line line);
  const Section* Find(std::string_view name) const;
  Section* Find(std::string_view name);

  std::string_view TextOf(const Line& l) const;
  std::size_t EqOf(const Line& l) const;
  std::string_view KeyOf(const Line& l) const { return TextOf(l).substr(0, EqOf(l)); }
  void SetOwned(Line& l, std::string text, std::size_t eq);
  void Release(Line& l);

  // Position of the first live line of key in s, or kNoLine.
  std::size_t FindLine(const Section& s, std::string_view key) const;
  void BuildIndex(const Section& s) const;  // an empty table sized for the section
  void IndexInsert(KeyIndex& index, const Section& s, std::uint32_t pos) const;
  void IndexRemoveFirst(KeyIndex& index, const Section& s, std::uint32_t pos) const;
  std::size_t IndexSlot(const KeyIndex& index, const Section& s, std::string_view key) const;
  void Compact(Section& s);

  // The section the last lookup found, since readers ask for many keys of one
  // section in a row; empty in a document moved from.
  struct LastFound {
    const Section* section = nullptr;
    LastFound() = default;
    LastFound(LastFound&& o) noexcept : section(std::exchange(o.section, nullptr)) {}
    LastFound& operator=(LastFound&& o) noexcept {
      section = std::exchange(o.section, nullptr);
      return *this;
    }
  };

  std::string buffer_;              // the loaded lines' texts, one after another
  std::vector<OwnedLine> owned_;    // texts of written lines
  std::vector<std::uint32_t> freeOwned_;  // slots of owned_ to reuse
  SectionList sections_;
  std::unordered_set<SectionList::const_iterator, NameHash, NameEq> first_;
  mutable LastFound last_;
};

}  // namespace velko::store
