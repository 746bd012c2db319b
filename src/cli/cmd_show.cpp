// velko-settings show [--json]: the lists a freshly shown dialog holds.
#include <algorithm>

#include "cli/commands.h"
#include "cli/scratch_folder.h"
#include "cli/text_out.h"
#include "lists/shown_lists.h"

namespace velko::cli {
namespace {

using lists::Page;
using lists::Row;

const char* AlignmentWord(int code) {
  switch (code) {
    case 0: return "left";
    case 1: return "centre";
    case 2: return "right";
    default: return nullptr;
  }
}

// The tabs that show a page record: a tab beyond the records is never saved.
std::vector<Page> Shown(const std::vector<Page>& tabs) {
  // The printed page numbers are positions in this filtered copy, not tab positions: with records
  // on the first and third tabs only, the third tab is printed as page 2.
  std::vector<Page> pages;
  for (const Page& p : tabs)
    if (p.HasRecord) pages.push_back(p);
  return pages;
}

// Measures the UTF-8 form by display width, as PadRight's input must be, because byte counts would
// misalign names outside ASCII. No rows gives 0.
std::size_t WidestName(const std::vector<Row>& rows) {
  std::size_t w = 0;
  for (const Row& r : rows) w = std::max(w, DisplayWidth(Utf8(r.Caption)));
  return w;
}

// With columns set, each row also gets its alignment word; otherwise the name ends the line and
// needs no padding.
void PrintPages(std::ostream& out, const std::vector<Page>& pages, bool columns) {
  std::size_t pageWidth = 0;
  for (const Page& p : pages) pageWidth = std::max(pageWidth, DisplayWidth(Utf8(p.Caption)));
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const Page& p = pages[k];
    out << "  " << k + 1 << "  " << PadRight(Utf8(p.Caption), pageWidth) << "  [" << Utf8(p.Section) << "]\n";
    // Taken afresh for each page, so alignment words line up within a page but not from one page
    // to the next.
    const std::size_t nameWidth = WidestName(p.Rows);
    for (const Row& r : p.Rows) {
      out << "       " << (r.Checked ? "[x] " : "[ ] ");
      if (!columns) {
        out << Utf8(r.Caption) << '\n';
        continue;
      }
      const char* word = AlignmentWord(r.Alignment);
      out << PadRight(Utf8(r.Caption), nameWidth) << "  " << (word ? word : "-") << '\n';
    }
  }
}

void PrintText(std::ostream& out, const Options& o, const lists::ShownLists& shown) {
  out << "Property pages (" << o.files.PropIniFileName << ")\n";
  PrintPages(out, Shown(shown.Prop.Pages), false);
  out << "Unused items (" << o.files.UnusedIniFileName << ")\n";
  for (const std::string& name : shown.Prop.Unused) out << "       " << Utf8(name) << '\n';
  out << "Directory lists (" << o.files.DirIniFileName << ")\n";
  PrintPages(out, Shown(shown.Dir.Pages), true);
}

std::string JsonRows(const std::vector<Row>& rows, bool withAlignment) {
  std::string s = "[";
  for (const Row& r : rows) {
    // The opening bracket alone has size 1, so the first row gets no comma and each later one
    // does; no rows leaves "[]".
    if (s.size() > 1) s += ',';
    s += "{\"name\":" + Json(Utf8(r.Caption)) + ",\"ticked\":" + (r.Checked ? "true" : "false");
    if (withAlignment) {
      const char* word = AlignmentWord(r.Alignment);
      s += std::string(",\"alignment\":") + (word ? Json(word) : "null");
    }
    s += '}';
  }
  return s + "]";
}

std::string JsonNames(const std::vector<std::string>& names) {
  std::string s = "[";
  for (const std::string& name : names) {
    if (s.size() > 1) s += ',';
    s += "{\"name\":" + Json(Utf8(name)) + "}";
  }
  return s + "]";
}

// Writes one complete object per line, so output can be read line by line. The page number is
// counted as in PrintPages, after the tabs without a record are dropped.
void PrintJsonPages(std::ostream& out, const char* list, const std::vector<Page>& pages, bool columns) {
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const Page& p = pages[k];
    out << "{\"list\":\"" << list << "\",\"page\":" << k + 1 << ",\"tag\":" << p.Tag << ",\"name\":" << Json(Utf8(p.Caption))
        << ",\"section\":" << Json(Utf8(p.Section)) << ",\"" << (columns ? "columns" : "items")
        << "\":" << JsonRows(p.Rows, columns) << "}\n";
  }
}

}  // namespace

int RunShow(const Options& o, std::ostream& out, std::ostream&) {
  // The show reads as the dialog does, migration and conversion included:
  // on copies, so that the real files stay as they are.
  ScratchFolder scratch({o.files.PropIniFileName, o.files.UnusedIniFileName, o.files.DirIniFileName});
  // Must follow scratch, which is given bare names and so has to be built while the real directory
  // is still current. Being declared later, it is also destroyed first.
  CurrentFolder inside(scratch.path());
  const lists::ShownLists shown = lists::ReadShownLists(o.files);
  if (o.json) {
    PrintJsonPages(out, "property", Shown(shown.Prop.Pages), false);
    out << "{\"list\":\"unused\",\"items\":" << JsonNames(shown.Prop.Unused) << "}\n";
    PrintJsonPages(out, "directory", Shown(shown.Dir.Pages), true);
  } else {
    PrintText(out, o, shown);
  }
  // A failed read still prints whatever lists came back; only the exit status tells the caller.
  return shown.Read ? kExitOk : kExitProblem;
}

}  // namespace velko::cli
