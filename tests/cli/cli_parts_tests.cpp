// The program's own pure parts: the unified diff's hunks, and the widths and
// JSON strings of what it prints.
#include <gtest/gtest.h>

#include "cli/text_out.h"
#include "cli/unified_diff.h"

namespace velko::cli {
namespace {

struct DiffCase {
  const char* name;
  std::vector<std::string> from, to;
  std::string diff;  // as "diff -u" writes it, after the two label lines
};

class UnifiedDiffTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(UnifiedDiffTest, HunksAsDiffWritesThem) {
  const DiffCase& c = GetParam();
  const std::string d = UnifiedDiff(c.from, c.to, "a", "b");
  EXPECT_EQ(d, c.diff.empty() ? "" : "--- a\n+++ b\n" + c.diff);
}

const std::vector<std::string> kTen{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

std::vector<std::string> With(std::vector<std::string> v, std::size_t at, const std::string& line) {
  v[at] = line;
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, UnifiedDiffTest,
    ::testing::Values(
        DiffCase{"Equal", kTen, kTen, ""},
        DiffCase{"OneChangeInTheMiddle", kTen, With(kTen, 4, "five"), "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"},
        DiffCase{"ChangeOfTheFirstLine", kTen, With(kTen, 0, "one"), "@@ -1,4 +1,4 @@\n-1\n+one\n 2\n 3\n 4\n"},
        DiffCase{"ChangesSixLinesApartShareAHunk", kTen, With(With(kTen, 1, "b"), 8, "i"),
                 "@@ -1,10 +1,10 @@\n 1\n-2\n+b\n 3\n 4\n 5\n 6\n 7\n 8\n-9\n+i\n 10\n"},
        DiffCase{"ChangesSevenLinesApartMakeTwoHunks", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
                 {"x", "2", "3", "4", "5", "6", "7", "8", "y", "10", "11"},
                 "@@ -1,4 +1,4 @@\n-1\n+x\n 2\n 3\n 4\n@@ -6,6 +6,6 @@\n 6\n 7\n 8\n-9\n+y\n 10\n 11\n"},
        DiffCase{"IntoAnEmptyText", {}, {"a", "b"}, "@@ -0,0 +1,2 @@\n+a\n+b\n"},
        DiffCase{"EverythingRemoved", {"a"}, {}, "@@ -1 +0,0 @@\n-a\n"},
        DiffCase{"AddedAtTheEnd", {"a", "b"}, {"a", "b", "c"}, "@@ -1,2 +1,3 @@\n a\n b\n+c\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitLines, AllThreeLineBreaks) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(TextOut, TerminalWidths) {
  EXPECT_EQ(DisplayWidth("abc"), 3u);
  EXPECT_EQ(DisplayWidth("患者情報"), 8u);
  EXPECT_EQ(DisplayWidth("ｽｷｬﾝ情報"), 8u);  // half-width katakana take one column
  EXPECT_EQ(PadRight("患者", 6), "患者  ");
}

TEST(TextOut, JsonStrings) {
  EXPECT_EQ(Json("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(Json(std::string("n\0l\r\n", 5)), "\"n\\u0000l\\r\\n\"");
  EXPECT_EQ(Json("患者"), "\"患者\"");
}

}  // namespace
}  // namespace velko::cli
