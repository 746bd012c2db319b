/*
 * Reads the property, unused-items and directory files, scans each into sections and lines, and
 * gathers what is wrong or worth knowing as findings in one CheckResult. A Checker holds that
 * result by reference, so the line checks, the value checks and the version check all append to
 * the same list. Each file goes first through a check of its raw lines and then, unless it turned
 * out to be UTF-8, through checks of the entries that count as read. The property file has to come
 * before the unused-items file, since it fills the map of placed items that the latter is compared
 * with. The findings are sorted at the end, and two formatters turn a single finding into text or
 * JSON.
 */
#include "cli/check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "cli/folders.h"
#include "cli/line_scan.h"
#include "cli/text_out.h"
#include "report/error_report.h"
#include "store/file_io.h"
#include "store/migration.h"
#include "store/reading.h"
#include "store/section_tables.h"
#include "store/settings_store.h"
#include "store/store_texts.h"
#include "store/value_split.h"
#include "text/sjis.h"

namespace velko::cli {
namespace {

enum class FileKind { Prop, Unused, Dir };

// "NAME" of a code page 932 text, shortened, for a message.
std::string Quoted(const std::string& cp932) { return "\"" + Shortened(Utf8(cp932)) + "\""; }

// The grammar of one kind of value: its fields in order, which of them are
// numbers, how many it needs at least.
struct Grammar {
  const char* what;
  // Parallel to numbers: entry k of both describes field k of the value, counted from 0.
  std::vector<const char*> fields;
  std::vector<bool> numbers;
  // Equals the number of fields in each grammar below. CheckValue depends on that: once a value
  // has this many fields, it indexes the value by every position in fields.
  std::size_t minimum;
};

// ItemSection, at index 5, is the one field that is not a number; CheckFiles reads the section
// name from f[5], so the order here must stay in step with it.
const Grammar kPropPage{"a property page", {"PageParam1", "PageParam2", "PageParam3", "PageParam4", "PageParam5", "ItemSection", "Visible"},
                        {true, true, true, true, true, false, true}, 7};
const Grammar kPropItem{"a property item", {"Offset", "Size", "DataType", "Format", "Visible"}, {true, true, true, true, true}, 5};
const Grammar kDirPage{"a directory page", {"ItemSection"}, {false}, 1};
const Grammar kDirColumn{"a directory column", {"Alignment", "Width", "Offset", "Size", "DataType", "Format", "Visible"},
                         {true, true, true, true, true, true, true}, 7};

// Holds the result by reference and so must not outlive it; CheckFiles declares the result first
// and reads its unreadable flag while the Checker is still at work.
class Checker {
 public:
  // folder: where the files are (the current directory, asked once).
  Checker(CheckResult& result, std::string folder) : result_(result), folder_(std::move(folder)) {}

  void Add(const std::string& file, int line, const char* kind, std::string message, std::string dialog = {},
           Severity severity = Severity::Problem) {
    result_.findings.push_back(Finding{file, line, kind, severity, std::move(message), std::move(dialog)});
  }

  // The file's bytes; nullopt when it is missing or cannot be read (reported).
  std::optional<std::string> Read(const std::string& name) {
    // Both a missing file and a failed read end in nullopt. They differ in the flag: a missing
    // file only adds a note, while an exception sets result_.unreadable, which is how the caller
    // can tell them apart.
    try {
      std::optional<std::string> bytes = store::ReadWholeFile(store::FileInFolder(folder_, name));
      if (!bytes) Add(name, 0, "missing", "no such file; the dialog starts from the built-in defaults", {}, Severity::Note);
      return bytes;
    } catch (const std::exception& e) {
      result_.unreadable = true;
      // By now the read has already failed; the folder test only picks a clearer message than the
      // exception's text.
      if (IsFolder(store::FileInFolder(folder_, name)))
        Add(name, 0, "unreadable", "a folder stands where the file should be");
      else
        Add(name, 0, "unreadable", e.what());
      return std::nullopt;
    }
  }

  // Encoding, stray lines, duplicate names, empty names and values. False
  // for a file saved as UTF-8: one finding says so, and its lines, every one
  // misread, are not gone through.
  bool CheckLines(const std::string& file, const ScannedFile& scan) {
    // A UTF-8 scan must list at least one line in notCodePage932, because front() takes the
    // finding's line from there.
    if (scan.utf8) {
      const std::size_t lines = scan.notCodePage932.size();
      Add(file, scan.notCodePage932.front(), "encoding",
          "the file is UTF-8, not code page 932 (Shift-JIS): the dialog misreads its " + std::to_string(lines) + " line" +
              (lines == 1 ? "" : "s") + " beyond ASCII; convert it with \"iconv -f UTF-8 -t CP932 " + file + " > " + file +
              ".cp932\" and put that in its place");
      return false;
    }
    if (scan.byteOrderMark)
      Add(file, 1, "byte-order-mark",
          "the file starts with a UTF-8 byte-order mark; the dialog skips it, and its next save of the file writes none", {},
          Severity::Note);
    for (int line : scan.notCodePage932) Add(file, line, "encoding", "the line is not valid code page 932 (Shift-JIS)");
    for (int line : scan.beforeFirstSection) Add(file, line, "ignored", "a line before the first section; the dialog ignores it");
    std::unordered_map<std::string, int> sections;
    for (const ScannedSection& s : scan.sections) {
      if (s.name.empty()) Add(file, s.line, "ignored", "a section without a name; the dialog ignores its entries");
      auto [first, fresh] = sections.emplace(text::FoldCase(s.name), s.line);
      if (!fresh)
        Add(file, s.line, "duplicate-section",
            "section [" + Shortened(Utf8(s.name)) + "] repeats the one of line " + std::to_string(first->second) +
                "; the dialog reads the first one only");
      // Made anew for each section, so the same key in two sections is no duplicate.
      std::unordered_map<std::string, int> keys;
      for (const ScannedLine& l : s.lines) {
        if (!l.hasEq) {
          Add(file, l.line, "ignored", "a line without \"=\"; the dialog ignores it");
          continue;
        }
        if (l.key.empty()) {
          Add(file, l.line, "ignored", "an entry without a name; the dialog ignores it");
          continue;
        }
        auto [firstKey, freshKey] = keys.emplace(text::FoldCase(l.key), l.line);
        if (!freshKey)
          Add(file, l.line, "duplicate-key",
              Quoted(l.key) + " repeats line " + std::to_string(firstKey->second) + "; the dialog reads that one's value for both");
        else if (l.value.empty() && !(s.name == "Property_Version"))
          Add(file, l.line, "empty-value", Quoted(l.key) + " has no value; the dialog skips it");
      }
    }
    return true;
  }

  // The value of one entry against its grammar: too few fields, a number field that is not one.
  // Returns the fields.
  std::vector<std::string> CheckValue(const std::string& file, const ScannedLine& l, const Grammar& g) {
    std::vector<std::string> f = store::SplitValue(l.value);
    if (f.size() < g.minimum) {
      Add(file, l.line, "value",
          Quoted(l.key) + ": " + std::to_string(f.size()) + " field" + (f.size() == 1 ? "" : "s") + " where " + g.what +
              " has at least " + std::to_string(g.minimum) + "; the dialog keeps it without its settings");
      return f;
    }
    // Runs over the grammar's fields, not the value's, so surplus fields at the end are accepted
    // without a finding. The message counts from 1: a bad Size in a property item has k = 1 and is
    // called field 2.
    for (std::size_t k = 0; k < g.fields.size(); ++k) {
      if (g.numbers[k] && !store::ParseInt32(f[k])) {
        Add(file, l.line, "value",
            Quoted(l.key) + ": field " + std::to_string(k + 1) + " (" + g.fields[k] + ") " + Quoted(f[k]) + " is not a number",
            Utf8(store::texts::kCaptionStorage.sjis()));
        break;  // the parse stops at the first bad field
      }
    }
    return f;
  }

  // The entries the reader takes: in the first section of each name, the first line of each key.
  template <typename F>
  static void ForEachReadEntry(const ScannedFile& scan, F&& f) {
    std::unordered_map<std::string, bool> seenSections;
    for (const ScannedSection& s : scan.sections) {
      // emplace(...).second is false for a name already seen, compared with case folded. A
      // repeated section is dropped whole, even keys the first one lacks: with x in [A] and y in a
      // later [a], only x reaches f.
      if (s.name.empty() || !seenSections.emplace(text::FoldCase(s.name), true).second) continue;
      std::unordered_map<std::string, bool> seenKeys;
      for (const ScannedLine& l : s.lines) {
        if (!l.hasEq || l.key.empty() || l.value.empty()) continue;
        if (!seenKeys.emplace(text::FoldCase(l.key), true).second) continue;
        f(s, l);
      }
    }
  }

 private:
  CheckResult& result_;
  std::string folder_;
};

// A name on a page, or in the unused list, and where it stands.
struct Placed {
  std::string page;
  int line = 0;
};

// Section names of a scan, exactly as written.
std::map<std::string, int> SectionLines(const ScannedFile& scan) {
  // Keys are compared byte for byte, without case folding, so a page that names its section in
  // another case counts as listing a missing one. Callers only ask whether a name is present.
  std::map<std::string, int> lines;
  for (const ScannedSection& s : scan.sections) lines.emplace(s.name, s.line);
  return lines;
}

void CheckVersion(Checker& c, const std::string& file, const std::string& bytes, const ScannedFile& scan) {
  // The verdict comes from VersionCode alone; the walk over the scan below only finds the line and
  // the text to show with it. A code of 0 matches none of the branches and adds nothing.
  const int code = store::VersionCode(store::IniDocument(bytes));
  int line = 0;
  std::string version;
  for (const ScannedSection& s : scan.sections) {
    if (!text::EqualsIgnoreCase(s.name, "Property_Version")) continue;
    // The section's own line stands in until IniVersion is found. Without the section, line stays
    // 0 and the finding concerns the whole file.
    line = s.line;
    for (const ScannedLine& l : s.lines)
      if (l.hasEq && text::EqualsIgnoreCase(l.key, "IniVersion")) {
        line = l.line;
        version = l.value;
        break;
      }
    // Stops at the first section of that name, even when it holds no IniVersion.
    break;
  }
  if (code == 1) {
    c.Add(file, line, "version", "no version (IniVersion in [Property_Version]); the dialog runs every migration step on it");
  } else if (code == -1) {
    c.Add(file, line, "version", "unknown version " + Quoted(version) + "; the dialog reads the file without migration");
  } else if (code > 1) {
    c.Add(file, line, "version", "version " + Quoted(version) + ": the dialog migrates it to V1.61 when it opens (velko-settings migrate)",
          {}, Severity::Note);
  }
}

}  // namespace

CheckResult CheckFiles(const store::FileNames& files) {
  CheckResult result;
  Checker c(result, store::CurrentFolder());
  const std::optional<std::string> prop = c.Read(files.PropIniFileName);
  const std::optional<std::string> unused = c.Read(files.UnusedIniFileName);
  const std::optional<std::string> dir = c.Read(files.DirIniFileName);
  // A missing optional can also mean a failed read, which Read has already reported; the flag,
  // shared by all three reads, rules that case out.
  if (prop && !unused && !result.unreadable)
    c.Add(files.PropIniFileName, 0, "missing",
          "the unused-items file is missing: the dialog shows the built-in defaults and its next save rewrites this file's sections",
          {}, Severity::Note);

  // Items on the pages, by display name, for the user's and the default sets.
  std::map<std::string, Placed> onPages[2];  // [0] user, [1] Default_
  if (prop) {
    const std::string& file = files.PropIniFileName;
    const ScannedFile scan = ScanFile(*prop);
    // For a UTF-8 file nothing in this block runs, so onPages stays empty and the unused-items
    // pass finds no item placed twice.
    if (c.CheckLines(file, scan)) {
      CheckVersion(c, file, *prop, scan);
      const auto sections = SectionLines(scan);
      // From an item section's name to the key of the page that lists it, split like onPages. The
      // first pass fills it and the second reads it; they cannot be one pass, since an item
      // section may stand in the file before the table of pages that names it.
      std::map<std::string, std::string> pageOfSection[2];
      Checker::ForEachReadEntry(scan, [&](const ScannedSection& s, const ScannedLine& l) {
        const store::PropTable table = store::PropTableOf(s.name);
        if (table == store::PropTable::None) return;
        if (!store::IsPageTable(table)) {
          c.CheckValue(file, l, kPropItem);
          return;
        }
        std::vector<std::string> f = c.CheckValue(file, l, kPropPage);
        // CheckValue has already reported a value this short; returning keeps f[5] within bounds.
        if (f.size() < 7) return;
        if (!sections.count(f[5]))
          c.Add(file, l.line, "missing-section", "page " + Quoted(l.key) + " lists its items in [" + Shortened(Utf8(f[5])) + "], which is missing");
        // Only detail pages enter the map, so items in sections listed by other pages never reach
        // onPages. If two pages list the same section, the first one keeps it.
        if (store::IsDetailPageTable(table)) pageOfSection[store::IsDefaultTable(table) ? 1 : 0].emplace(f[5], l.key);
      });
      Checker::ForEachReadEntry(scan, [&](const ScannedSection& s, const ScannedLine& l) {
        const int set = store::IsDefaultTable(store::PropTableOf(s.name)) ? 1 : 0;
        auto page = pageOfSection[set].find(s.name);
        // Sections that no detail page lists, the page tables among them, drop out here.
        if (page == pageOfSection[set].end()) return;
        store::TPropDirIniDt item;
        store::SetItemNames(item, l.key);
        // Keyed by the name SetItemNames derives from the key, not by the key itself; the
        // unused-items pass derives its names the same way, so the two can be compared. An item on
        // two pages keeps its first place.
        onPages[set].emplace(item.Name, Placed{page->second, l.line});
      });
    }
  }

  if (unused) {
    const std::string& file = files.UnusedIniFileName;
    const ScannedFile scan = ScanFile(*unused);
    if (c.CheckLines(file, scan)) {
      Checker::ForEachReadEntry(scan, [&](const ScannedSection& s, const ScannedLine& l) {
        // Every entry of this file is held to the item grammar, whatever its section is called.
        c.CheckValue(file, l, kPropItem);
        store::TPropDirIniDt item;
        store::SetItemNames(item, l.key);
        // Default unused items are compared with the default pages and all others with the user's
        // pages, so an item on a user page and in the default unused list is no conflict.
        const auto& placed = onPages[store::UnusedTableOf(s.name) == store::UnusedTable::DefaultUnusedItems ? 1 : 0];
        if (auto on = placed.find(item.Name); on != placed.end())
          c.Add(file, l.line, "on-page-and-unused",
                "item " + Quoted(item.Name) + " stands on page " + Quoted(on->second.page) + " (" + files.PropIniFileName + ":" +
                    std::to_string(on->second.line) + ") and in the unused list");
      });
    }
  }

  if (dir) {
    const std::string& file = files.DirIniFileName;
    const ScannedFile scan = ScanFile(*dir);
    if (c.CheckLines(file, scan)) {
      const auto sections = SectionLines(scan);
      // The sections named by directory pages, per set. It must be complete before the loop over
      // scan.sections below, because a page table may come after the column sections it names.
      std::map<std::string, bool> onAPage[2];
      Checker::ForEachReadEntry(scan, [&](const ScannedSection& s, const ScannedLine& l) {
        const store::DirTable table = store::DirTableOf(s.name);
        const int set = store::IsDefaultTable(table) ? 1 : 0;
        if (store::IsPageTable(table)) {
          std::vector<std::string> f = c.CheckValue(file, l, kDirPage);
          if (f.empty()) return;
          onAPage[set].emplace(f[0], true);
          if (!sections.count(f[0]))
            c.Add(file, l.line, "missing-section", "page " + Quoted(l.key) + " lists its columns in [" + Shortened(Utf8(f[0])) + "], which is missing");
          return;
        }
        std::vector<std::string> f = c.CheckValue(file, l, kDirColumn);
        if (f.size() < 7) return;
        std::optional<int32_t> alignment = store::ParseInt32(f[0]);
        // Text that is no number gives nullopt and was already reported by CheckValue, so it is
        // not reported twice. An alignment of 3 passes as a number there and is caught here.
        if (alignment && (*alignment < 0 || *alignment > 2))
          c.Add(file, l.line, "value", Quoted(l.key) + ": alignment " + f[0] + " is none of 0 (left), 1 (centre), 2 (right)");
      });
      std::map<std::string, bool> reported;
      for (const ScannedSection& s : scan.sections) {
        const store::DirTable table = store::DirTableOf(s.name);
        // reported lets each exact name be reported once, at its first line, even when the section
        // is repeated.
        if (s.name.empty() || store::IsPageTable(table) || reported.count(s.name)) continue;
        if (onAPage[store::IsDefaultTable(table) ? 1 : 0].count(s.name)) continue;
        reported.emplace(s.name, true);
        c.Add(file, s.line, "column-on-no-page", "the columns of [" + Shortened(Utf8(s.name)) + "] are on no page; the dialog shows them nowhere");
      }
    }
  }
  // In file order, and by line within a file.
  std::map<std::string, int> order{{files.PropIniFileName, 0}, {files.UnusedIniFileName, 1}, {files.DirIniFileName, 2}};
  std::stable_sort(result.findings.begin(), result.findings.end(), [&](const Finding& a, const Finding& b) {
    return std::pair(order[a.file], a.line) < std::pair(order[b.file], b.line);
  });
  return result;
}

std::string AsText(const Finding& f) {
  std::string s = f.file + ":";
  // A whole-file finding has no line part: "a.ini: missing: ..." as against "a.ini:12: value:
  // ...".
  if (f.line > 0) s += std::to_string(f.line) + ":";
  s += " " + f.kind + ": " + f.message;
  if (!f.dialog.empty()) s += " [" + f.dialog + "]";
  return s;
}

std::string AsJson(const Finding& f) {
  // Unlike the text form, line is written even when it is 0, while dialog is left out when empty,
  // so a consumer must treat that member as optional. Json has to supply the quotation marks, as
  // none are added here.
  std::string s = "{\"file\":" + Json(f.file) + ",\"line\":" + std::to_string(f.line) + ",\"kind\":" + Json(f.kind) +
                  ",\"severity\":" + (f.severity == Severity::Problem ? "\"problem\"" : "\"note\"") +
                  ",\"message\":" + Json(f.message);
  if (!f.dialog.empty()) s += ",\"dialog\":" + Json(f.dialog);
  return s + "}";
}

}  // namespace velko::cli
