// velko-settings apply TEMPLATE_DIR [--check]: the folder's pages, items and
// columns made those of a template folder, through the lists and the save of
// the dialog's OK; the folder's own Default_ sections stay as they are.
#include <algorithm>
#include <set>
#include <sstream>

#include "cli/commands.h"
#include "cli/scratch_folder.h"
#include "cli/text_out.h"

namespace velko::cli {
namespace {

using lists::Page;
using lists::Row;

// The template's lists as a dialog shown on its files would hold them.
lists::ShownLists TemplateLists(const Options& o) {
  CurrentFolder atTemplate(o.folderPaths.front());
  ScratchFolder scratch({o.files.PropIniFileName, o.files.UnusedIniFileName, o.files.DirIniFileName});
  CurrentFolder inside(scratch.path());
  return lists::ReadShownLists(o.files);
}

// A page is the same page in two folders when it lists the same section.
const Page* BySection(const std::vector<Page>& pages, const std::string& section) {
  auto p = std::find_if(pages.begin(), pages.end(), [&](const Page& page) { return page.HasRecord && page.Section == section; });
  return p == pages.end() ? nullptr : &*p;
}

// The property side: the template's page order, its captions, the rows of
// each page and the unused list, each with the items this folder knows; an
// item of this folder the template places nowhere goes to the unused list's
// end, so that none is lost. Pages the template lacks follow in their order.
void MatchProp(lists::PropLists& mine, const lists::PropLists& model) {
  std::set<std::string> known(mine.Unused.begin(), mine.Unused.end());
  for (const Page& p : mine.Pages)
    for (const Row& r : p.Rows) known.insert(r.Caption);
  std::set<std::string> placed;
  std::vector<Page> pages;
  std::set<int> taken;  // tags
  for (const Page& m : model.Pages) {
    const Page* own = m.HasRecord ? BySection(mine.Pages, m.Section) : nullptr;
    if (!own || taken.count(own->Tag)) continue;
    Page page = *own;
    page.Caption = m.Caption;
    page.Rows.clear();
    for (const Row& r : m.Rows)
      if (known.count(r.Caption) && placed.insert(r.Caption).second) page.Rows.push_back(r);
    taken.insert(page.Tag);
    pages.push_back(std::move(page));
  }
  for (const Page& p : mine.Pages)
    if (!taken.count(p.Tag)) {
      Page page = p;
      std::erase_if(page.Rows, [&](const Row& r) { return !placed.insert(r.Caption).second; });
      pages.push_back(std::move(page));
    }
  std::vector<std::string> unused;
  for (const std::string& u : model.Unused)
    if (known.count(u) && placed.insert(u).second) unused.push_back(u);
  for (const std::string& k : mine.Unused)
    if (placed.insert(k).second) unused.push_back(k);
  for (const Page& p : mine.Pages)
    for (const Row& r : p.Rows)
      if (placed.insert(r.Caption).second) unused.push_back(r.Caption);
  mine.Pages = std::move(pages);
  mine.Unused = std::move(unused);
}

// The directory side: per list, the template's columns in its order with
// their ticks and alignments, then this folder's other columns as they are.
void MatchDir(lists::DirLists& mine, const lists::DirLists& model) {
  for (Page& page : mine.Pages) {
    const Page* m = BySection(model.Pages, page.Section);
    if (!page.HasRecord || !m) continue;
    std::vector<Row> rows;
    for (const Row& r : m->Rows) {
      auto own = std::find_if(page.Rows.begin(), page.Rows.end(), [&](const Row& x) { return x.Caption == r.Caption; });
      if (own == page.Rows.end()) continue;
      Row row = *own;
      row.Checked = r.Checked;
      // A column whose code the dialog shows as none keeps it until given one.
      if (r.Alignment != lists::kNoAlignment) row.Alignment = r.Alignment;
      rows.push_back(row);
      page.Rows.erase(own);
    }
    rows.insert(rows.end(), page.Rows.begin(), page.Rows.end());
    page.Rows = std::move(rows);
  }
}

}  // namespace

int RunApply(const Options& o, std::ostream& out, std::ostream& err) {
  const lists::ShownLists model = TemplateLists(o);
  if (!model.Read) {
    err << "velko-settings: " << Utf8(o.folders.front()) << ": the template's files cannot be read as the dialog reads them\n";
    return kExitTrouble;
  }
  const ListsEdit match = [&](lists::ShownLists& shown) -> std::string {
    MatchProp(shown.Prop, model.Prop);
    MatchDir(shown.Dir, model.Dir);
    return {};
  };
  Options run = o;
  run.dryRun = o.check;
  std::ostringstream diff;
  const int status = EditListsAndSave(run, match, "nothing to change: the folder matches the template", o.check ? diff : out, err);
  if (!o.check || status != kExitOk) return status;
  const bool matches = diff.str().rfind("nothing to change", 0) == 0;
  out << (matches ? "the folder matches the template\n" : "the folder differs from the template; apply would change:\n" + diff.str());
  return matches ? kExitOk : kExitProblem;
}

}  // namespace velko::cli
