// velko-settings set against the dialog: the same files, shown with the
// dialog on the headless toolkit where the person makes the gesture and
// presses OK, or edited by set, give the same bytes; what the dialog refuses,
// set refuses, and writes nothing.
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "dialog/dialog_fixture.h"
#include "store/file_io.h"

namespace velko::cli {
namespace {

using dialog::ListItem;
using dialog::ListView;
using dialog::TFrmCustom;
using dialog::testing::J;

using Files = std::map<std::string, std::string>;
// The names are relative, so the same three names mean one set of files for the dialog and another
// for set, depending on the folder they are resolved in.
const std::vector<std::string> kNames{"prop.ini", "unused.ini", "dir.ini"};

Files DefaultFiles() {
  Files files;
  for (const std::string& n : kNames) files[n] = dialog::testing::ReadFile(dialog::testing::DefaultFixture(n));
  return files;
}

void Put(const Files& files) {
  for (const auto& [name, bytes] : files) dialog::testing::WriteFile(name, bytes);
}

// A file that is not there is left out of the map instead of being read as empty, so a caller has
// to allow for a missing key.
Files Take() {
  Files files;
  for (const std::string& n : kNames)
    if (std::filesystem::exists(n)) files[n] = dialog::testing::ReadFile(n);
  return files;
}

// The first match wins. A missing caption fails the test but still gives row 0, so the gesture
// goes on to its end without a negative index.
int RowOf(const ListView& list, const std::string& caption) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Item(i).Caption() == caption) return i;
  ADD_FAILURE() << "no row " << caption;
  return 0;
}

// What the drop of a dragged row leaves (LstvProp1MouseUp): the row at index to.
void DragRow(ListView& list, int from, int to) {
  // The row is copied before the insert and the original deleted after it, because the insert
  // shifts the indices behind it. Caption, sub-items and tick are carried over, the selection is
  // not.
  const ListItem& source = list.Item(from);
  const std::string caption = source.Caption();
  const std::vector<std::string> subItems = source.SubItems();
  const bool checked = source.Checked();
  // The new row goes in beside the old one. From 1 to 3 it is inserted at 4, and deleting 1 brings
  // it to 3. From 3 to 0 it is inserted at 0, which pushes the original to 4, hence the from + 1
  // in the delete.
  const int insertAt = to > from ? to + 1 : to;
  ListItem& moved = list.Insert(insertAt);
  moved.SetCaption(caption);
  moved.SetSubItems(subItems);
  moved.SetChecked(checked);
  list.Delete(list.Item(insertAt <= from ? from + 1 : from));
}

// Leaves exactly the given row selected, so a button pressed next does not act on rows left over
// from an earlier step.
void Select(ListView& list, int row) {
  for (int i = 0; i < list.Count(); ++i) list.Item(i).SetSelected(i == row);
}

// The unused list's Add button onto the page of tag.
void AddFromUnused(TFrmCustom& d, int tag, const std::string& caption) {
  // The page is found by its tag, its place in TabsProp, and not by its position among the tabs.
  d.PageProp->SetActivePage(*d.TabsProp[tag]);
  d.PagePropChange();
  Select(*d.LstvPropUnusedItem, RowOf(*d.LstvPropUnusedItem, caption));
  d.BbtnPropAddClick();
}

// The Delete button on a row of the page of tag.
void DeleteToUnused(TFrmCustom& d, int tag, const std::string& caption) {
  d.PageProp->SetActivePage(*d.TabsProp[tag]);
  d.PagePropChange();
  // ActiveList is set by hand because no click on the list takes place here, and the Delete button
  // has to work on this page's list.
  d.ActiveList = d.LstvProp[tag];
  Select(*d.LstvProp[tag], RowOf(*d.LstvProp[tag], caption));
  d.BbtnPropDelClick();
}

// The rename editor on the tab of index, confirmed with Enter.
void Rename(TFrmCustom& d, int index, const std::string& name) {
  // Takes a tab position where the helpers above take a tag. The two agree as long as no page has
  // been moved.
  d.PageProp->SetActivePageIndex(index);
  d.PagePropChange();
  d.PmnuPageRenameClick();
  d.EdtRename->SetText(name);
  d.EdtRenameKeyPress(13);
}

// The directory page is not switched, so ActiveList is what leads the button to the right list.
// The button comes as a member pointer, which lets one helper serve all three alignments.
void Align(TFrmCustom& d, int tag, const std::string& column, void (TFrmCustom::*button)()) {
  d.ActiveList = d.LstvDir[tag];
  Select(*d.LstvDir[tag], RowOf(*d.LstvDir[tag], column));
  (d.*button)();
}

struct SetCase {
  const char* name;
  std::vector<std::string> words;  // after "set", UTF-8
  std::function<void(TFrmCustom&)> gesture;
  bool refused = false;  // the dialog shows a warning and keeps its lists
};

// The words count pages and positions from 1, the gestures from 0: "--to 3" is tag 2, "--at 2" is
// index 1. A page may also be named by its caption. Lists hold code page 932 text, so the gestures
// convert non-ASCII captions with J.
const SetCase kCases[] = {
    {"TickOff", {"tick", "1", "患者名", "off"},
     [](TFrmCustom& d) { d.LstvProp[0]->Item(RowOf(*d.LstvProp[0], J("患者名"))).SetChecked(false); }},
    {"TickByCaption", {"tick", "ｽｷｬﾝ情報", "管電圧", "off"},
     [](TFrmCustom& d) { d.LstvProp[1]->Item(RowOf(*d.LstvProp[1], J("管電圧"))).SetChecked(false); }},
    {"MoveToUnused", {"move", "年齢", "--to", "unused"}, [](TFrmCustom& d) { DeleteToUnused(d, 0, J("年齢")); }},
    {"MoveFromUnused", {"move", "技師名", "--to", "3"}, [](TFrmCustom& d) { AddFromUnused(d, 2, J("技師名")); }},
    {"MoveFromUnusedAt", {"move", "技師名", "--to", "1", "--at", "2"},
     [](TFrmCustom& d) {
       // The added row comes last on the page, so the drag starts at Count() - 1 and ends at index
       // 1, the second place asked for.
       AddFromUnused(d, 0, J("技師名"));
       DragRow(*d.LstvProp[0], d.LstvProp[0]->Count() - 1, 1);
     }},
    {"MoveToAnotherPage", {"move", "年齢", "--to", "2"},
     [](TFrmCustom& d) {
       // The gesture takes two steps through the unused list, where set needs a single move.
       DeleteToUnused(d, 0, J("年齢"));
       AddFromUnused(d, 1, J("年齢"));
     }},
    {"MoveWithinThePage", {"move", "年齢", "--to", "1", "--at", "1"},
     [](TFrmCustom& d) { DragRow(*d.LstvProp[0], RowOf(*d.LstvProp[0], J("年齢")), 0); }},
    {"Order", {"order", "1", "病院名", "患者名"},
     [](TFrmCustom& d) {
       ListView& l = *d.LstvProp[0];
       // The rows are placed from the front, each behind those already placed, so a later drag
       // does not disturb an earlier one. RowOf is asked again because the first drag may have
       // shifted the second row.
       DragRow(l, RowOf(l, J("病院名")), 0);
       DragRow(l, RowOf(l, J("患者名")), 1);
     }},
    {"Rename", {"rename", "2", "スキャン"}, [](TFrmCustom& d) { Rename(d, 1, J("スキャン")); }},
    {"RenameCaseOnly", {"rename", "DICOM情報", "dicom情報"}, [](TFrmCustom& d) { Rename(d, 7, J("dicom情報")); }},
    {"RenameEmptyIsRefused", {"rename", "2", ""}, [](TFrmCustom& d) { Rename(d, 1, ""); }, true},
    {"RenameWithEqualsIsRefused", {"rename", "2", "a=b"}, [](TFrmCustom& d) { Rename(d, 1, "a=b"); }, true},
    {"RenameToAnotherPagesNameIsRefused", {"rename", "2", "患者情報"}, [](TFrmCustom& d) { Rename(d, 1, J("患者情報")); }, true},
    {"RenameWithALeadingSemicolonIsRefused", {"rename", "2", ";x"}, [](TFrmCustom& d) { Rename(d, 1, ";x"); }, true},
    {"RenameWithATrailingSpaceIsRefused", {"rename", "2", "x "}, [](TFrmCustom& d) { Rename(d, 1, "x "); }, true},
    {"AlignRight", {"align", "1", "患者名", "right"}, [](TFrmCustom& d) { Align(d, 0, J("患者名"), &TFrmCustom::SbtnDirRightJustClick); }},
    {"AlignCenterByCaption", {"align", "ｼﾘｰｽﾞ情報", "ｼﾘｰｽﾞ記述", "center"},
     [](TFrmCustom& d) { Align(d, 1, J("ｼﾘｰｽﾞ記述"), &TFrmCustom::SbtnDirCenterClick); }},
    {"ColumnOff", {"column", "3", "FOV", "off"},
     [](TFrmCustom& d) { d.LstvDir[2]->Item(RowOf(*d.LstvDir[2], "FOV")).SetChecked(false); }},
    {"ColumnOrder", {"column-order", "1", "枚数"},
     [](TFrmCustom& d) { DragRow(*d.LstvDir[0], RowOf(*d.LstvDir[0], J("枚数")), 0); }},
    {"PageOrder", {"page-order", "3", "1"},
     [](TFrmCustom& d) {
       // Tabs 0, 1, 2 stand as 2, 0, 1 after the first move, so the second finds its sheet already
       // at 1.
       d.PageProp->MoveSheet(*d.TabsProp[2], 0);
       d.PageProp->MoveSheet(*d.TabsProp[0], 1);
     }},
    {"SeveralEdits", {"tick", "1", "患者名", "off", "+", "rename", "1", "患者", "+", "align", "2", "枚数", "left"},
     [](TFrmCustom& d) {
       d.LstvProp[0]->Item(RowOf(*d.LstvProp[0], J("患者名"))).SetChecked(false);
       Rename(d, 0, J("患者"));
       Align(d, 1, J("枚数"), &TFrmCustom::SbtnDirLeftJustClick);
     }},
};

// The fixture's PrintTo template is in another namespace and is not found for SetCase, so the type
// needs its own.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetAgainstTheDialog : public dialog::testing::DialogTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetAgainstTheDialog, WritesWhatTheGestureAndOkWrite) {
  const SetCase& c = GetParam();
  const Files before = DefaultFiles();
  // The files have to be in place before Open, which shows the dialog on them.
  Put(before);
  Open();
  c.gesture(dlg());
  EXPECT_EQ(boxes().Boxes().empty(), !c.refused) << "the dialog's warning";
  if (!c.refused) dlg().BbtnUpdateClick();  // OK's save
  // A refused gesture is not followed by a save, so set is held against the untouched defaults.
  const Files byDialog = c.refused ? before : Take();

  Files bySet;
  int status = -1;
  std::ostringstream out, err;
  {
    // set starts from fresh defaults, not from what the dialog has just saved. The folder is
    // declared before the settings object, so it is destroyed after it, and Take has to run inside
    // this block.
    velko::testing::TempFolder elsewhere;
    Put(before);
    std::vector<std::string> words{"velko-settings", "set"};
    for (const std::string& w : c.words) words.push_back(J(w));
    words.insert(words.end(), {"--", kProp, kUnused, kDir});
    std::vector<const char*> args;
    // The pointers refer to the strings in words, which must not grow or change from here on.
    for (const std::string& w : words) args.push_back(w.c_str());
    const ParseResult parsed = ParseOptions(static_cast<int>(args.size()), args.data());
    ASSERT_TRUE(parsed.options) << parsed.error;
    store::ScopedSettingsFiles settings(kNames);
    status = RunSet(*parsed.options, out, err);
    bySet = Take();
  }
  EXPECT_EQ(status, c.refused ? kExitTrouble : kExitOk) << err.str();
  // A file that set left out reads as an empty string through operator[] and shows up as a
  // difference.
  for (const std::string& n : kNames) EXPECT_EQ(bySet[n], byDialog.at(n)) << n;
  if (!c.refused) {
    // Without this, a gesture and a command that both do nothing would agree and pass.
    EXPECT_NE(byDialog, before) << "the gesture changed nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, SetAgainstTheDialog, ::testing::ValuesIn(kCases), dialog::testing::NameOfRow{});

}  // namespace
}  // namespace velko::cli
