// value strings, records, display names.
#include "store/reading.h"
#include "store/records.h"
#include "store/value_split.h"
#include "store/store_texts.h"
#include "test_support.h"

namespace velko::store::testing {
namespace {

using Fields = std::vector<std::string>;

// The name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters and digits.
struct SplitCase {
  const char* name;
  const char* value;
  Fields fields;
};

class SplitValueRows : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitValueRows, GiveTheFields) { EXPECT_EQ(SplitValue(GetParam().value), GetParam().fields); }

// Blanks before a field are skipped and blanks after it stay, so " - " gives "- ". Fields left
// empty are dropped, which moves later ones forward: "a,,b," gives two fields. Inside quotes a
// comma or the other kind of quote is plain text, and the quotes themselves remain in the field.
INSTANTIATE_TEST_SUITE_P(
    Values, SplitValueRows,
    ::testing::Values(SplitCase{"Plain", "4,16,1,1,1", {"4", "16", "1", "1", "1"}},
                      SplitCase{"SpaceAfterComma", "4, 16,1,1,1", {"4", "16", "1", "1", "1"}},
                      SplitCase{"TrailingSpaceBelongsToTheField", "4 ,16", {"4 ", "16"}},
                      SplitCase{"EmptyFieldsDropped", "a,,b,", {"a", "b"}},
                      SplitCase{"BlankFieldsDropped", ",  ,a", {"a"}},
                      SplitCase{"QuotesKeepCommasAndStay", "\"x,y\",'p,\"q',z", {"\"x,y\"", "'p,\"q'", "z"}},
                      SplitCase{"LineBreaksSplit", "a\r\nb,c", {"a", "b", "c"}},
                      SplitCase{"Empty", "", {}},
                      SplitCase{"CompositeSeparator", "-1,2,4,0,1, - ,3", {"-1", "2", "4", "0", "1", "- ", "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A value read into a record and written back: the written text, and
// whether the parse reported a box (a number field that is not a number).
struct ParseCase {
  const char* name;
  const char* value;
  bool column;  // directory column (mode 1) or property item (mode 0)
  bool parses;
  const char* written;
  bool reported;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second Test base
// beside the one StoreTest already has.
class ValueRows : public StoreTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ValueRows, ReadAndWrittenBack) {
  const ParseCase& c = GetParam();
  std::vector<TPropDirIniDt> table;
  TPropDirIniDt probe;
  EXPECT_EQ(CreateItemDt(probe, c.value, c.column ? 1 : 0), c.parses);
  // The probe may have shown a box for the same value, so the record is emptied and the last check
  // counts just what the append reports.
  port_.shown.clear();
  if (c.column) {
    // The append adds a row even when the value does not parse, so table[0] exists. Writing such a
    // row gives back the text as it was read.
    AppendColumn(table, "S", "k", c.value);
    EXPECT_EQ(ColumnValue(table[0]), c.written);
  } else {
    AppendPropItem(table, "S", "k", c.value);
    EXPECT_EQ(ItemValue(table[0], table[0].Visible), c.written);
  }
  EXPECT_EQ(port_.shown.size(), c.reported ? 1u : 0u);
}

// Two kinds of failure differ in the box: too few fields fail silently, a field that is no 32-bit
// integer is reported. 2147483648 is one above the highest value, while -2147483648 is the lowest
// and still parses. Extra fields do not make a property item fail.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueRows,
    ::testing::Values(
        ParseCase{"Item", "4,16,1,1,1", false, true, "4,16,1,1,1", false},
        ParseCase{"ItemWithSpace", "4, 16,1,1,1", false, true, "4,16,1,1,1", false},
        ParseCase{"CompositeItem", "-1,2,4,0,1,2,3944,2,4,0,1, - ,3942,2,4,0,1", false, true,
                  "-1,2,4,0,1,2,3944,2,4,0,1, - ,3942,2,4,0,1", false},
        ParseCase{"SixFieldsLoseTheSixth", "4,16,1,1,1,9", false, true, "4,16,1,1,1", false},
        ParseCase{"ItemTooShortKept", "4,16,1,1", false, false, "4,16,1,1", false},
        ParseCase{"ItemLetterKept", "4,16,1,x,1", false, false, "4,16,1,x,1", true},
        ParseCase{"ItemOutOfRangeKept", "4,16,2147483648,1,1", false, false, "4,16,2147483648,1,1", true},
        ParseCase{"ItemLowestNumber", "-2147483648,16,1,1,1", false, true, "-2147483648,16,1,1,1", false},
        ParseCase{"Column", "0,86,4,16,1,1,1", true, true, "0,86,4,16,1,1,1", false},
        ParseCase{"ColumnTooShortKept", "0,86,4,16,1,1", true, false, "0,86,4,16,1,1", false},
        ParseCase{"ColumnOutOfRangeKept", "0,86,4,16,1,1,4294967296", true, false, "0,86,4,16,1,1,4294967296", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 0 reads seven fields with the section name sixth, mode 1 takes a section name alone. No
// recording port is installed here, so the failing cases are ones that show no box.
TEST(CreatePageDt, PropertyAndDirectoryPages) {
  TPropDirPageIniDt p;
  ASSERT_TRUE(CreatePageDt(p, "0,2,0,170,170,Default_PatInfo,1", 0));
  EXPECT_EQ(p.PageParam1, 0);
  EXPECT_EQ(p.PageParam2, 2);
  EXPECT_EQ(p.PageParam4, 170);
  EXPECT_EQ(p.PageParam5, 170);
  EXPECT_EQ(p.ItemSection, "Default_PatInfo");
  EXPECT_EQ(p.Visible, 1);
  EXPECT_EQ(PageValue(p), "0,2,0,170,170,Default_PatInfo,1");

  TPropDirPageIniDt six;
  EXPECT_FALSE(CreatePageDt(six, "0,2,0,170,170,Default_PatInfo", 0));
  // The field count is checked before anything is stored, so a value that is too short leaves the
  // record as it was.
  EXPECT_EQ(six, TPropDirPageIniDt{});

  TPropDirPageIniDt d;
  ASSERT_TRUE(CreatePageDt(d, "Default_PatientDir", 1));
  EXPECT_EQ(d.ItemSection, "Default_PatientDir");
  EXPECT_FALSE(CreatePageDt(d, " , ", 1));
}

class ItemTest : public StoreTest {};

TEST_F(ItemTest, PropertyItems) {
  TPropDirIniDt item;
  ASSERT_TRUE(CreateItemDt(item, "4, 16,1,1,1", 0));
  // A property value has no alignment or width field, so both are set to -1.
  EXPECT_EQ(item.Alignment, -1);
  EXPECT_EQ(item.Width, -1);
  EXPECT_EQ(item.Offset, 4);
  EXPECT_EQ(item.Size, 16);
  EXPECT_EQ(item.ExtraValue, "");
  EXPECT_EQ(ItemValue(item, 1), "4,16,1,1,1");

  const std::string composite = "-1,2,4,0,1,2,3944,2,4,0,1, - ,3942,2,4,0,1";
  ASSERT_TRUE(CreateItemDt(item, composite, 0));
  // The text after the fifth field is cut from the original value, starting with its comma. That
  // keeps the blanks around the hyphen, which splitting into fields would partly lose, and lets
  // the composite be written back unchanged.
  EXPECT_EQ(item.ExtraValue, ",2,3944,2,4,0,1, - ,3942,2,4,0,1");
  EXPECT_EQ(ItemValue(item, item.Visible), composite);
  EXPECT_TRUE(port_.shown.empty());
}

TEST_F(ItemTest, BadNumberReportsStorageError) {
  TPropDirIniDt item;
  // The marks 77 and 88 show how far the parse came. Of 4,16,1,x,1 the first three fields are
  // stored, x fails as Format, and neither Format nor Visible is touched.
  item.Format = 77;
  item.Visible = 88;
  EXPECT_FALSE(CreateItemDt(item, "4,16,1,x,1", 0));
  EXPECT_EQ(item.Offset, 4);
  EXPECT_EQ(item.DataType, 1);
  EXPECT_EQ(item.Format, 77);
  EXPECT_EQ(item.Visible, 88);
  ASSERT_EQ(port_.shown.size(), 1u);
  EXPECT_EQ(port_.shown[0].caption, Sjis("格納エラー"));
  EXPECT_EQ(port_.shown[0].text.rfind("TFrmCustom.CreateItemDt: \r", 0), 0u) << port_.shown[0].text;
  EXPECT_NE(port_.shown[0].text.find("'x' is not a valid integer value."), std::string::npos);
  EXPECT_EQ(port_.shown[0].icon, report::Icon::Warning);

  TPropDirPageIniDt page;
  // A blank within a number, as in "1 70", is an error; splitting removes blanks only at the start
  // of a field.
  EXPECT_FALSE(CreatePageDt(page, "0,2,0,1 70,170,S,1", 0));
  ASSERT_EQ(port_.shown.size(), 2u);
  EXPECT_EQ(port_.shown[1].text.rfind("TFrmCustom.CreatePageDt: \r", 0), 0u);
  // too few fields: no report
  EXPECT_FALSE(CreateItemDt(item, "4,16,1,1", 0));
  EXPECT_FALSE(CreateItemDt(item, "0,86,4,16,1,1", 1));
  EXPECT_EQ(port_.shown.size(), 2u);
}

TEST(CreateItemDt, DirectoryColumn) {
  TPropDirIniDt c;
  // A directory column has no extra value, so a successful parse must clear what a reused record
  // still holds.
  c.ExtraValue = "junk";
  ASSERT_TRUE(CreateItemDt(c, "0,86,4,16,1,1,1", 1));
  EXPECT_EQ(c.Alignment, 0);
  EXPECT_EQ(c.Width, 86);
  EXPECT_EQ(c.ExtraValue, "");
  EXPECT_EQ(ColumnValue(c), "0,86,4,16,1,1,1");
}

TEST(GetExtraValue, Cases) {
  EXPECT_EQ(GetExtraValue("4,16,1,1,1"), "");
  EXPECT_EQ(GetExtraValue("4,16,1,1,1,9"), "");  // the sixth field alone is not kept
  // With a seventh field present the sixth is kept too: 9 and 8 come back as ",9,8", while 9 alone
  // gives nothing.
  EXPECT_EQ(GetExtraValue("4,16,1,1,1,9,8"), ",9,8");
  EXPECT_EQ(GetExtraValue("-1,2,4,0,1,2,3944,2,4,0,1, - ,3942,2,4,0,1"), ",2,3944,2,4,0,1, - ,3942,2,4,0,1");
}

TEST(MakeDisplayName, Cases) {
  // The part between two backslashes is replaced by the byte B7 when it is an asterisk, and
  // otherwise dropped. A name with fewer than two, or with nothing after the second, has no
  // display form. The literal is split because B would be read as another hex digit.
  EXPECT_EQ(MakeDisplayName("A\\*\\B"), std::optional<std::string>("A\xB7" "B"));
  EXPECT_EQ(MakeDisplayName("A\\xy\\B"), std::optional<std::string>("AB"));
  EXPECT_EQ(MakeDisplayName("A\\B"), std::nullopt);
  EXPECT_EQ(MakeDisplayName("A\\B\\"), std::nullopt);
  EXPECT_EQ(MakeDisplayName("AB"), std::nullopt);
  // "表" is 95 5C: its second byte is not a backslash
  const std::string key = Sjis("頭部画像表示方向");
  // This first shows that a plain byte search does find a backslash in the key, so the empty
  // result below proves that the name is searched by characters.
  EXPECT_NE(key.find('\\'), std::string::npos);
  EXPECT_EQ(MakeDisplayName(key), std::nullopt);
  EXPECT_EQ(MakeDisplayName(Sjis("表\\*\\表")), std::optional<std::string>(Sjis("表") + "\xB7" + Sjis("表")));
}

// The display name may have lost part of the key, so the raw name is the one to use whenever it is
// not empty.
TEST(ItemKey, RawNameFirst) {
  TPropDirIniDt item;
  item.Name = "N";
  EXPECT_EQ(ItemKey(item), "N");
  item.RawName = "R\\*\\x";
  EXPECT_EQ(ItemKey(item), "R\\*\\x");
}

TEST(Texts, KnownBytes) {
  EXPECT_EQ(Sjis("："), "\x81\x46");
  EXPECT_EQ(Sjis("･"), "\xA5");
  EXPECT_EQ(Sjis("／"), "\x81\x5E");
  EXPECT_EQ(texts::AlignmentCode(Sjis("中央揃え")), 1);
  // An unknown text gives -1, which is distinct from the code 1 of the centre text.
  EXPECT_EQ(texts::AlignmentCode("x"), -1);
}

}  // namespace
}  // namespace velko::store::testing
