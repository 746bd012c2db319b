// The lists' snapshot against the dialog's OK: the same files, shown with
// the dialog on the headless toolkit and edited there, or read without a
// dialog and the same edit made on the lists, give the same bytes.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialog/dialog_fixture.h"
#include "lists/shown_lists.h"
#include "store/settings_store.h"
#include "store/store_texts.h"

namespace velko::lists {
namespace {

using dialog::TFrmCustom;
using dialog::testing::J;

// The three files by name; a name that is not there is missing.
using Files = std::map<std::string, std::string>;
// Makes one edit twice from the same starting files and compares the bytes written. The first run
// edits the open dialog and saves through BbtnUpdateClick; the second edits the lists from
// ReadShownLists and saves through SetPropIni and SetDirIni. Put and Take work on these names in
// the current folder, so each run needs a folder of its own. Each starting state in kSetups is
// paired with each edit in kEdits. FreshDialog compares the snapshots of an unedited dialog with
// lists built from its own tables.
const std::vector<std::string> kNames{"prop.ini", "unused.ini", "dir.ini"};

// Only the names asked for get an entry, so a setup can leave a file out; an absent entry means no
// file at all, not an empty one.
Files FixtureFiles(const std::string& folder, const std::vector<std::string>& names) {
  Files files;
  for (const std::string& n : names)
    files[n] = dialog::testing::ReadFile(std::string(VELKO_FIXTURES) + "/" + folder + "/" + n);
  return files;
}

// A property pair with fewer pages than tabs, one page named like another
// plus more, and a directory file of two pages, the second named like the first.
Files FewPages() {
  // Three detail pages leave five of the eight property tabs without a record. The last page, Scan
  // more, has a section without items.
  const std::string prop =
      "[Property_Version]\r\nIniVersion=V1.61\r\n\r\n"
      "[Def_Pages]\r\nPat=0,2,0,170,170,PatInfo,1\r\nScan=0,2,0,170,170,ScanInfo,1\r\n\r\n"
      "[Detail_Pages]\r\nPat=0,2,0,170,170,PatInfo,1\r\nScan=0,2,0,170,170,ScanInfo,1\r\n"
      "Scan more=0,2,0,170,170,ScanMore,0\r\n\r\n"
      "[PatInfo]\r\n患者番号=4,16,1,1,1\r\n患者名=106,26,1,1,0\r\n\r\n"
      "[ScanInfo]\r\n計測日=212,8,1,4,1\r\n\r\n[ScanMore]\r\n";
  const std::string unused = "[Unused_List]\r\n年齢=206,4,1,1,1\r\n";
  // The name Patient list holds the caption Patient, so the column of SeriesDir is listed under
  // the first tab, after the three of PatientDir.
  const std::string dir =
      "[Pages]\r\nPatient=PatientDir\r\nPatient list=SeriesDir\r\n\r\n"
      "[PatientDir]\r\n枚数=2,50,0,0,13,12,1\r\nID=5,86,4,16,1,1,0\r\n患者名=0,180,106,26,1,1,1\r\n\r\n"
      "[SeriesDir]\r\n番号=1,99,594,12,1,1,1\r\n";
  return {{"prop.ini", J(prop)}, {"unused.ini", J(unused)}, {"dir.ini", J(dir)}};
}

struct Setup {
  const char* name;
  // A function, so that the fixture files are read when a test runs and not while the static
  // tables are being set up.
  std::function<Files()> files;
};

const Setup kSetups[] = {
    {"Defaults", [] { return FixtureFiles("defaults", kNames); }},
    {"NoFiles", [] { return Files{}; }},
    {"OlderVersionNoDirFile", [] { return FixtureFiles("migration/v120", {"prop.ini", "unused.ini"}); }},
    {"FewPages", FewPages},
};

// Writes only the files present in the map and deletes none, so it belongs in a fresh folder.
void Put(const Files& files) {
  for (const auto& [name, bytes] : files) dialog::testing::WriteFile(name, bytes);
}

Files Take() {
  Files files;
  // A file that was not written gets no entry, which the size check in RoundTrip relies on.
  for (const std::string& n : kNames)
    if (std::filesystem::exists(n)) files[n] = dialog::testing::ReadFile(n);
  return files;
}

// Looks a page up by Tag because its position changes when tabs are moved. The tag must be
// present, as the iterator found is dereferenced at once.
Page& ByTag(std::vector<Page>& pages, int tag) {
  return *std::find_if(pages.begin(), pages.end(), [&](const Page& p) { return p.Tag == tag; });
}

// Moves row `from` of a list to the end, as a drag onto the last row leaves it.
void RowToTheEnd(dialog::ListView& list, int from) {
  dialog::ListItem& row = list.Item(from);
  // Caption, tick and sub items are copied out first, because row must not be used once the list
  // has deleted it.
  const std::string caption = row.Caption();
  const bool checked = row.Checked();
  const std::vector<std::string> subItems = row.SubItems();
  list.Delete(row);
  dialog::ListItem& moved = list.Add();
  moved.SetCaption(caption);
  moved.SetSubItems(subItems);
  moved.SetChecked(checked);
}

void SetAlignment(dialog::ListItem& row, int code) {
  // The code must be one that has a text, since the result is dereferenced.
  const std::string& text = *store::texts::AlignmentText(code);
  // The alignment is the first sub item, and a row without one may have no sub item to overwrite,
  // so it is added then.
  if (row.SubItemCount() == 0) {
    row.AddSubItem(text);
  } else {
    row.SetSubItem(0, text);
  }
}

// One edit, made on the dialog's widgets and on the lists.
struct Edit {
  const char* name;
  std::function<void(TFrmCustom&)> onDialog;
  std::function<void(ShownLists&)> onLists;
};

// The two functions of an entry must describe the same change, one on widgets and one on plain
// lists. Their tags and row positions have to match, because a mismatch would show up as differing
// bytes.
const Edit kEdits[] = {
    {"Nothing", [](TFrmCustom&) {}, [](ShownLists&) {}},
    {"RowTickToggled",
     [](TFrmCustom& d) {
       dialog::ListItem& row = d.LstvProp[0]->Item(0);
       row.SetChecked(!row.Checked());
     },
     [](ShownLists& s) {
       Row& row = ByTag(s.Prop.Pages, 0).Rows.at(0);
       row.Checked = !row.Checked;
     }},
    {"RowsReordered", [](TFrmCustom& d) { RowToTheEnd(*d.LstvProp[0], 0); },
     [](ShownLists& s) {
       std::vector<Row>& rows = ByTag(s.Prop.Pages, 0).Rows;
       // Rotating by one turns a, b, c into b, c, a, the same result as RowToTheEnd on the widget.
       std::rotate(rows.begin(), rows.begin() + 1, rows.end());
     }},
    {"PageMovedFirst", [](TFrmCustom& d) { d.PageProp->MoveSheet(*d.TabsProp[1], 0); },
     [](ShownLists& s) {
       auto tab = std::find_if(s.Prop.Pages.begin(), s.Prop.Pages.end(), [](const Page& p) { return p.Tag == 1; });
       // Rotates only the range up to and including the page found, so pages 0, 1, 2 become 1, 0,
       // 2 and later pages stay where they are.
       std::rotate(s.Prop.Pages.begin(), tab, tab + 1);
     }},
    {"PageRenamed", [](TFrmCustom& d) { d.TabsProp[1]->SetCaption(J("改名")); },
     [](ShownLists& s) { ByTag(s.Prop.Pages, 1).Caption = J("改名"); }},
    {"RowIntoTheUnusedList",
     [](TFrmCustom& d) {
       // The click handler is called directly, so the active list and the selection it works from
       // are set up by hand.
       d.ActiveList = d.LstvProp[0];
       d.LstvProp[0]->Item(0).SetSelected(true);
       d.BbtnPropDelClick();
     },
     [](ShownLists& s) {
       std::vector<Row>& rows = ByTag(s.Prop.Pages, 0).Rows;
       // The caption is copied before the erase below destroys the row it comes from.
       s.Prop.Unused.push_back(rows.front().Caption);
       rows.erase(rows.begin());
     }},
    {"UnusedItemOntoAPage",
     [](TFrmCustom& d) {
       d.PageProp->SetActivePage(*d.TabsProp[1]);
       // Called by hand after the page switch, so the dialog knows the new page before the add.
       d.PagePropChange();
       d.LstvPropUnusedItem->Item(0).SetSelected(true);
       d.BbtnPropAddClick();
     },
     [](ShownLists& s) {
       // An item added to a page arrives ticked and without an alignment; the lists have to copy
       // both to match the dialog.
       ByTag(s.Prop.Pages, 1).Rows.push_back(Row{s.Prop.Unused.front(), true, kNoAlignment});
       s.Prop.Unused.erase(s.Prop.Unused.begin());
     }},
    {"ColumnAligned", [](TFrmCustom& d) { SetAlignment(d.LstvDir[0]->Item(0), 1); },
     [](ShownLists& s) { ByTag(s.Dir.Pages, 0).Rows.at(0).Alignment = 1; }},
    {"ColumnSwitched",
     [](TFrmCustom& d) {
       dialog::ListItem& row = d.LstvDir[0]->Item(1);
       row.SetChecked(!row.Checked());
     },
     [](ShownLists& s) {
       Row& row = ByTag(s.Dir.Pages, 0).Rows.at(1);
       row.Checked = !row.Checked;
     }},
    {"DirRowsReordered", [](TFrmCustom& d) { RowToTheEnd(*d.LstvDir[0], 0); },
     [](ShownLists& s) {
       std::vector<Row>& rows = ByTag(s.Dir.Pages, 0).Rows;
       std::rotate(rows.begin(), rows.begin() + 1, rows.end());
     }},
};

// A snapshot as text: "Tag caption: +row/alignment ..." per sheet, then the unused captions.
std::string Describe(const std::vector<store::SheetSnapshot>& sheets) {
  std::string s;
  for (const store::SheetSnapshot& sheet : sheets) {
    s += std::to_string(sheet.Tag) + " " + sheet.Caption + ":";
    for (const store::RowSnapshot& row : sheet.Rows)
      s += std::string(" ") + (row.Checked ? "+" : "-") + row.Caption + (row.Alignment ? "/" + *row.Alignment : "");
    s += "\n";
  }
  return s;
}

// Both lists as their snapshots give them to the writers.
std::string Describe(const ShownLists& shown) {
  std::string s = Describe(Snapshot(shown.Prop).Sheets) + Describe(Snapshot(shown.Dir).Sheets);
  // Unused captions are part of the text, so an edit that changes only that list is noticed too.
  for (const std::string& caption : shown.Prop.Unused) s += caption + "\n";
  return s;
}

void PrintTo(const Setup& s, std::ostream* os) { *os << s.name; }
void PrintTo(const Edit& e, std::ostream* os) { *os << e.name; }

// DialogTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RoundTrip : public dialog::testing::DialogTest,
                  public ::testing::WithParamInterface<std::tuple<Setup, Edit>> {};

TEST_P(RoundTrip, TheListsSnapshotWritesWhatTheDialogsOkWrites) {
  const auto& [setup, edit] = GetParam();
  const Files before = setup.files();
  // The files must be in place before Open, which reads them.
  Put(before);
  Open();
  ASSERT_TRUE(boxes().Boxes().empty());
  edit.onDialog(dlg());
  dlg().BbtnUpdateClick();  // OK's save, whether or not the edit marked a change
  ASSERT_TRUE(boxes().Boxes().empty());
  // Taken before the second run begins, while the dialog's folder is still the current one.
  Files byDialog = Take();

  Files byLists;
  {
    velko::testing::TempFolder elsewhere;
    // The second run starts again from the original bytes, since the dialog has just rewritten its
    // own copies.
    Put(before);
    const store::FileNames names{kProp, kUnused, kDir};
    ShownLists shown = ReadShownLists(names);
    ASSERT_TRUE(shown.Read);
    const std::string unedited = Describe(shown);
    edit.onLists(shown);
    if (std::string(edit.name) != "Nothing") {
      // Guards against an edit that does nothing on the lists and so would not test what its name
      // says.
      EXPECT_NE(Describe(shown), unedited) << "the edit changed nothing";
    }
    ASSERT_TRUE(store::SetPropIni(names, shown.Tables, Snapshot(shown.Prop)));
    ASSERT_TRUE(store::SetDirIni(names, shown.Tables, Snapshot(shown.Dir)));
    // Read inside the block, before the temporary folder goes away.
    byLists = Take();
  }
  // Without this check a file missing from both runs would pass, because operator[] gives an empty
  // string on either side.
  EXPECT_EQ(byLists.size(), kNames.size());
  for (const std::string& n : kNames) EXPECT_EQ(byLists[n], byDialog[n]) << n;
}

// Four setups by ten edits make 40 tests, with names such as FewPages_PageRenamed.
INSTANTIATE_TEST_SUITE_P(SetupsAndEdits, RoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kSetups), ::testing::ValuesIn(kEdits)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class FreshDialog : public dialog::testing::DialogTest, public ::testing::WithParamInterface<Setup> {};

// Every tab, the captions of those beyond the page records included, as the
// dialog hands them to the writers.
TEST_P(FreshDialog, HoldsTheListsBuiltFromItsTables) {
  Put(GetParam().files());
  Open();
  const store::PropSnapshot prop = dlg().TakePropSnapshot();
  // Built from the dialog's own tables, so a difference can only come from building the lists and
  // not from reading the files.
  const store::PropSnapshot built = Snapshot(BuildPropLists(dlg().Tables));
  EXPECT_EQ(Describe(built.Sheets), Describe(prop.Sheets));
  EXPECT_EQ(built.UnusedCaptions, prop.UnusedCaptions);
  EXPECT_EQ(Describe(Snapshot(BuildDirLists(dlg().Tables)).Sheets), Describe(dlg().TakeDirSnapshot().Sheets));
}

INSTANTIATE_TEST_SUITE_P(Setups, FreshDialog, ::testing::ValuesIn(kSetups),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velko::lists
