// velko-settings show [--json]: the lists a freshly shown dialog holds.
#include <algorithm>

#include "cli/commands.h"
#include "cli/dialog_lists.h"
#include "cli/scratch_folder.h"
#include "cli/text_out.h"

namespace velko::cli {
namespace {

// Gives nullptr for a code outside 0 to 2; the text output then prints a dash and the JSON output
// null.
const char* AlignmentWord(int code) {
  switch (code) {
    case 0: return "left";
    case 1: return "centre";
    case 2: return "right";
    default: return nullptr;
  }
}

// Counted in display columns, not bytes, so that names with wide characters line up too; 0 for an
// empty page.
std::size_t WidestName(const std::vector<ListRow>& rows) {
  std::size_t w = 0;
  for (const ListRow& r : rows) w = std::max(w, DisplayWidth(Utf8(r.name)));
  return w;
}

// The page name is padded to the widest of all pages, the column names only within their own page.
// With columns false each row ends after its name and no alignment is shown.
void PrintPages(std::ostream& out, const std::vector<ListPage>& pages, bool columns) {
  std::size_t pageWidth = 0;
  for (const ListPage& p : pages) pageWidth = std::max(pageWidth, DisplayWidth(Utf8(p.name)));
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const ListPage& p = pages[k];
    out << "  " << k + 1 << "  " << PadRight(Utf8(p.name), pageWidth) << "  [" << Utf8(p.section) << "]\n";
    const std::size_t nameWidth = WidestName(p.rows);
    for (const ListRow& r : p.rows) {
      out << "       " << (r.ticked ? "[x] " : "[ ] ");
      if (!columns) {
        out << Utf8(r.name) << '\n';
        continue;
      }
      const char* word = AlignmentWord(r.alignment);
      out << PadRight(Utf8(r.name), nameWidth) << "  " << (word ? word : "-") << '\n';
    }
  }
}

void PrintText(std::ostream& out, const Options& o, const PropLists& prop, const DirLists& dir) {
  out << "Property pages (" << o.files.PropIniFileName << ")\n";
  PrintPages(out, prop.pages, false);
  out << "Unused items (" << o.files.UnusedIniFileName << ")\n";
  for (const ListRow& r : prop.unused) out << "       " << Utf8(r.name) << '\n';
  out << "Directory lists (" << o.files.DirIniFileName << ")\n";
  PrintPages(out, dir.pages, true);
}

std::string JsonRows(const std::vector<ListRow>& rows, bool withTick, bool withAlignment) {
  std::string s = "[";
  for (const ListRow& r : rows) {
    // s starts as the bracket alone, so a length above 1 means that a row has been written and a
    // comma is due.
    if (s.size() > 1) s += ',';
    s += "{\"name\":" + Json(Utf8(r.name));
    if (withTick) s += std::string(",\"ticked\":") + (r.ticked ? "true" : "false");
    if (withAlignment) {
      const char* word = AlignmentWord(r.alignment);
      s += std::string(",\"alignment\":") + (word ? Json(word) : "null");
    }
    s += '}';
  }
  return s + "]";
}

void PrintJsonPages(std::ostream& out, const char* list, const std::vector<ListPage>& pages, bool columns) {
  // Each page becomes one object on a line of its own, so the output is a sequence of objects, not
  // one array.
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const ListPage& p = pages[k];
    out << "{\"list\":\"" << list << "\",\"page\":" << k + 1 << ",\"tag\":" << p.tag << ",\"name\":" << Json(Utf8(p.name))
        << ",\"section\":" << Json(Utf8(p.section)) << ",\"" << (columns ? "columns" : "items")
        << "\":" << JsonRows(p.rows, true, columns) << "}\n";
  }
}

}  // namespace

int RunShow(const Options& o, std::ostream& out, std::ostream&) {
  // The show reads as the dialog does, migration and conversion included:
  // on copies, so that the real files stay as they are.
  ScratchFolder scratch({o.files.PropIniFileName, o.files.UnusedIniFileName, o.files.DirIniFileName});
  // Comes after ScratchFolder, which needs the real files in the current directory; from here on
  // the same names mean the copies. Being declared later, it is also destroyed first.
  CurrentFolder inside(scratch.path());
  store::Tables tables;
  // A failed read does not stop the output: the lists are built from whatever the tables hold, and
  // the exit status tells of the failure.
  const bool read = ReadLikeTheDialog(o.files, tables);
  const PropLists prop = BuildPropLists(tables);
  const DirLists dir = BuildDirLists(tables);
  if (o.json) {
    PrintJsonPages(out, "property", prop.pages, false);
    out << "{\"list\":\"unused\",\"items\":" << JsonRows(prop.unused, false, false) << "}\n";
    PrintJsonPages(out, "directory", dir.pages, true);
  } else {
    PrintText(out, o, prop, dir);
  }
  return read ? kExitOk : kExitProblem;
}

}  // namespace velko::cli
