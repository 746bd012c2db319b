// The rows of each tab built from given tables: which page lists an item or
// a column, its tick and alignment, and the tabs beyond the page records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/page_lists.h"
#include "support/cp932_text.h"

namespace velko::lists {
namespace {

// Builds settings tables in memory, turns them into lists with BuildPropLists or BuildDirLists,
// and compares every tab, written as one line by Describe, with the expected text. The two
// builders place rows by different rules. A property item goes to the first page that names its
// section, while a directory column goes to the first tab whose caption is held in the name of the
// column's page. The last test covers Snapshot, which turns the lists into the form the store's
// writers take.
store::TPropDirPageIniDt PageRecord(const std::string& name, const std::string& itemSection) {
  store::TPropDirPageIniDt page;
  page.Name = name;
  page.ItemSection = itemSection;
  return page;
}

// An alignment of -1 counts as none, so records that leave it out give rows without a slash in
// Describe.
store::TPropDirIniDt Record(const std::string& section, const std::string& name, int visible, int alignment = -1) {
  store::TPropDirIniDt record;
  record.Section = section;
  record.Name = name;
  record.Visible = visible;
  record.Alignment = alignment;
  return record;
}

// "Caption[Section]: +ticked -unticked/alignment"; "Caption (no record)" for a tab beyond the records.
std::string Describe(const Page& page) {
  std::string s = page.Caption + (page.HasRecord ? "[" + page.Section + "]" : " (no record)") + ":";
  for (const Row& row : page.Rows) {
    s += std::string(" ") + (row.Checked ? "+" : "-") + row.Caption;
    // Alignment 0 is a real code and must show as /0; only kNoAlignment is left out.
    if (row.Alignment != kNoAlignment) s += "/" + std::to_string(row.Alignment);
  }
  return s;
}

// One string for each tab, so a failing comparison points at the tab that differs.
std::vector<std::string> Describe(const std::vector<Page>& pages) {
  std::vector<std::string> out;
  for (const Page& page : pages) out.push_back(Describe(page));
  return out;
}

// Shared by both suites; the test body decides which tables the pages and records go into.
struct BuildCase {
  const char* name;
  std::vector<store::TPropDirPageIniDt> pages;
  std::vector<store::TPropDirIniDt> records;  // PropItems or DirColumns
  std::vector<std::string> tabCaptions;       // empty: those of a dialog just opened
  std::vector<std::string> expected;          // every tab in Tag order
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest accepts only letters, digits and underscores in these names, so case names are
// written as one word.
std::string NameOf(const ::testing::TestParamInfo<BuildCase>& info) { return info.param.name; }

class PropPageRows : public ::testing::TestWithParam<BuildCase> {};

TEST_P(PropPageRows, AreTheItemsOfEachTabsSection) {
  const BuildCase& c = GetParam();
  store::Tables t;
  t.DetailPages = c.pages;
  t.PropItems = c.records;
  // The overload without captions stands for a dialog just opened; the other lets a case choose
  // what the tabs beyond the records are called.
  const PropLists lists = c.tabCaptions.empty() ? BuildPropLists(t) : BuildPropLists(t, c.tabCaptions);
  EXPECT_EQ(Describe(lists.Pages), c.expected);
  // Tags number the tabs from 0 in the order they are built, which is the order the expected lines
  // rely on.
  for (std::size_t k = 0; k < lists.Pages.size(); ++k) EXPECT_EQ(lists.Pages[k].Tag, static_cast<int>(k));
}

// There are eight tabs however many pages are given, so shorter cases are filled up with tabs that
// have no record. In the first case P1 and P2 both name section A: P1 takes x and z, and P2 stays
// empty. Only a Visible of exactly 1 ticks a row, so 2 and -1 do not. Sections match by case,
// which leaves the item of section a off the page of A. The ninth page has no tab, so its item is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropPageRows,
    ::testing::Values(
        BuildCase{"FirstPageOfItsSectionOnly",
                  {PageRecord("P1", "A"), PageRecord("P2", "A"), PageRecord("P3", "B")},
                  {Record("A", "x", 1), Record("B", "y", 1), Record("A", "z", 1)},
                  {},
                  {"P1[A]: +x +z", "P2[A]:", "P3[B]: +y", "CtImgInfo (no record):", "ImgInfo (no record):",
                   "WinInfo (no record):", "FileInfo (no record):", "DcmInfo (no record):"}},
        BuildCase{"OnlyVisibleOneTicks",
                  {PageRecord("P", "A")},
                  {Record("A", "zero", 0), Record("A", "one", 1), Record("A", "two", 2), Record("A", "minus", -1)},
                  {"a", "b", "c", "d", "e", "f", "g", "h"},
                  {"P[A]: -zero +one -two -minus", "b (no record):", "c (no record):", "d (no record):",
                   "e (no record):", "f (no record):", "g (no record):", "h (no record):"}},
        BuildCase{"ItemOfNoPagesSectionIsOnNoPage",
                  {PageRecord("P", "A")},
                  {Record("Z", "stray", 1), Record("a", "case", 1)},
                  {"a", "b", "c", "d", "e", "f", "g", "h"},
                  {"P[A]:", "b (no record):", "c (no record):", "d (no record):", "e (no record):", "f (no record):",
                   "g (no record):", "h (no record):"}},
        BuildCase{"PagesBeyondTheTabsListNothing",
                  {PageRecord("P1", "S1"), PageRecord("P2", "S2"), PageRecord("P3", "S3"), PageRecord("P4", "S4"),
                   PageRecord("P5", "S5"), PageRecord("P6", "S6"), PageRecord("P7", "S7"), PageRecord("P8", "S8"),
                   PageRecord("P9", "S9")},
                  {Record("S9", "ninth", 1), Record("S8", "eighth", 0)},
                  {},
                  {"P1[S1]:", "P2[S2]:", "P3[S3]:", "P4[S4]:", "P5[S5]:", "P6[S6]:", "P7[S7]:", "P8[S8]: -eighth"}}),
    NameOf);

class DirPageRows : public ::testing::TestWithParam<BuildCase> {};

TEST_P(DirPageRows, AreTheColumnsTheFirstMatchingTabTakes) {
  const BuildCase& c = GetParam();
  store::Tables t;
  t.DirPages = c.pages;
  t.DirColumns = c.records;
  // Directory lists have three tabs, so a case with own captions gives three of them.
  const DirLists lists = c.tabCaptions.empty() ? BuildDirLists(t) : BuildDirLists(t, c.tabCaptions);
  EXPECT_EQ(Describe(lists.Pages), c.expected);
}

// In the second case the columns of section B belong to page Pat more, whose name holds the
// caption of the earlier tab Pat, so x lands there and its own tab stays empty. Rows keep the
// order of the records, which puts x before y. In the fifth case Q extra has no tab of its own but
// holds Q, so d is listed there, while Other holds none of P, Q and R and e gets no row.
// Alignments 0, 1 and 2 are kept; 5, 3 and -1 become none.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirPageRows,
    ::testing::Values(
        BuildCase{"SameNameOnTwoPagesKeepsTwoRows",
                  {PageRecord("Patient", "PatDir"), PageRecord("Series", "SerDir"), PageRecord("Slice", "SlDir")},
                  {Record("PatDir", "Count", 1, 2), Record("SerDir", "Count", 0, 0), Record("SlDir", "No", 1, 1)},
                  {},
                  {"Patient[PatDir]: +Count/2", "Series[SerDir]: -Count/0", "Slice[SlDir]: +No/1"}},
        BuildCase{"PageNamedLikeAnEarlierTabListsUnderThatTab",
                  {PageRecord("Pat", "A"), PageRecord("Pat more", "B"), PageRecord("Slice", "C")},
                  {Record("B", "x", 1, 0), Record("A", "y", 1, 1)},
                  {},
                  {"Pat[A]: +x/0 +y/1", "Pat more[B]:", "Slice[C]:"}},
        BuildCase{"AlignmentOtherThanTheThreeIsNone",
                  {PageRecord("P", "A"), PageRecord("Q", "B"), PageRecord("R", "C")},
                  {Record("A", "five", 1, 5), Record("A", "minus", 1, -1), Record("A", "three", 0, 3),
                   Record("A", "left", 1, 0)},
                  {},
                  {"P[A]: +five +minus -three +left/0", "Q[B]:", "R[C]:"}},
        BuildCase{"ColumnOfNoPagesSectionGetsNoRow",
                  {PageRecord("P", "A"), PageRecord("Q", "B"), PageRecord("R", "C")},
                  {Record("Z", "stray", 1, 0)},
                  {},
                  {"P[A]:", "Q[B]:", "R[C]:"}},
        BuildCase{"PageBeyondTheTabsListsUnderATabItsNameHolds",
                  {PageRecord("P", "A"), PageRecord("Q", "B"), PageRecord("R", "C"), PageRecord("Q extra", "D"),
                   PageRecord("Other", "E")},
                  {Record("D", "d", 1, 2), Record("E", "e", 1, 2)},
                  {},
                  {"P[A]:", "Q[B]: +d/2", "R[C]:"}},
        BuildCase{"FewerPagesThanTabs",
                  {PageRecord("Patient", "A")},
                  {Record("A", "x", 1, 1)},
                  {},
                  {"Patient[A]: +x/1", "SeriesDir (no record):", "SliceDir (no record):"}},
        BuildCase{"TabsBeyondTheRecordsKeepTheirCaptions",
                  {PageRecord("Patient", "A"), PageRecord("Series", "B")},
                  {Record("B", "x", 0, 2)},
                  {"old", "older", "renamed"},
                  {"Patient[A]:", "Series[B]: -x/2", "renamed (no record):"}}),
    NameOf);

TEST(PropLists, UnusedListHoldsTheUnusedItemsInTableOrder) {
  store::Tables t;
  // The page uses section A like the first unused item, to show that a matching section does not
  // pull an item out of the unused list.
  t.DetailPages = {PageRecord("P", "A")};
  t.UnusedItems = {Record("A", "on a page's section", 1), Record("Unused_List", "b", 0), Record("X", "a", 1)};
  EXPECT_EQ(BuildPropLists(t).Unused, (std::vector<std::string>{"on a page's section", "b", "a"}));
}

// What the writers take: the sheets in display order with their Tags, the
// alignment text of a known code and none for any other.
TEST(Snapshot, GivesTheSheetsInDisplayOrderWithTheAlignmentTexts) {
  DirLists lists;
  // The position in the vector is the display order and differs here from the Tags 2, 0, 1.
  // Snapshot must keep the order and carry each Tag along, without sorting by it.
  lists.Pages = {Page{2, "third", true, "C", {Row{"a", true, 1}}},
                 Page{0, "first", true, "A", {Row{"b", false, kNoAlignment}, Row{"c", true, 2}}},
                 Page{1, "beyond", false, {}, {}}};
  const store::DirSnapshot snap = Snapshot(lists);
  ASSERT_EQ(snap.Sheets.size(), 3u);
  EXPECT_EQ(snap.Sheets[0].Tag, 2);
  EXPECT_EQ(snap.Sheets[0].Caption, "third");
  EXPECT_EQ(snap.Sheets[1].Tag, 0);
  EXPECT_EQ(snap.Sheets[2].Tag, 1);
  // A tab without a page record still gives a sheet, only without rows.
  EXPECT_TRUE(snap.Sheets[2].Rows.empty());
  ASSERT_EQ(snap.Sheets[1].Rows.size(), 2u);
  EXPECT_EQ(snap.Sheets[1].Rows[0].Caption, "b");
  EXPECT_FALSE(snap.Sheets[1].Rows[0].Checked);
  // An alignment of none becomes an empty optional, not an empty text.
  EXPECT_FALSE(snap.Sheets[1].Rows[0].Alignment.has_value());
  EXPECT_TRUE(snap.Sheets[1].Rows[1].Checked);
  // Code 2 becomes this text, compared as code page 932 bytes.
  EXPECT_EQ(snap.Sheets[1].Rows[1].Alignment, velko::testing::Sjis("右揃え"));
}

}  // namespace
}  // namespace velko::lists
