#pragma once
// The INI document: a whole file held in memory, sections and
// lines in file order, section and key names compared without regard to
// letter case (ASCII letters of single-byte characters only; double-byte
// characters compare as they are), lookups taking the first match.
// Sections and keys are indexed so that n writes cost O(n) in all.
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velko::store {

class IniDocument {
 public:
  IniDocument() = default;
  // Parses text as on load (CR LF, LF or CR line breaks).
  explicit IniDocument(std::string_view text);
  IniDocument(IniDocument&&) = default;
  IniDocument& operator=(IniDocument&&) = default;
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
  struct Line {
    std::string text;
    std::size_t eq;  // position of the first "=", npos when none
  };
  using LineList = std::list<Line>;
  // folded key -> its lines with "=" in file order (front = the match)
  using KeyIndex = std::unordered_map<std::string, std::vector<LineList::iterator>>;
  struct Section;
  using SectionList = std::list<Section>;
  struct Section {
    std::string name;
    LineList lines;
    // Built once the section is long enough; small sections are scanned
    // (a bounded cost), which keeps a document of many small sections light.
    std::unique_ptr<KeyIndex> index;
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

  void ParseLine(std::string_view line, Section*& current);
  Section& AddSection(std::string_view name);
  void AddLine(Section& s, std::string text);
  const Section* Find(std::string_view name) const;
  Section* Find(std::string_view name);
  // The first line of key in s, or s.lines.end().
  static LineList::iterator FindLine(Section& s, std::string_view key);
  static void BuildIndex(Section& s);

  SectionList sections_;
  std::unordered_set<SectionList::const_iterator, NameHash, NameEq> first_;
};

// The text with leading and trailing spaces and control characters removed.
std::string_view TrimIni(std::string_view s);

}  // namespace velko::store
