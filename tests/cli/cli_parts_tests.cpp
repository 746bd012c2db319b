// The program's own pure parts: the unified diff's hunks, the widths and
// JSON strings of what it prints, and which file names it takes.
#include <gtest/gtest.h>

#include <cstdio>

#include "cli/options.h"
#include "cli/text_out.h"
#include "cli/unified_diff.h"
#include "cli/utf8_chars.h"
#ifndef _WIN32
#include <unicode/uchar.h>

#include "cli/east_asian_wide.h"
#endif

namespace velko::cli {
namespace {

// (row name, code page 932 name, plain on Linux, plain on Windows)
struct NameCase {
  const char* name;
  std::string file;
  bool plainOnLinux;
  bool plainOnWindows;
};

class PlainName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainName, OnlyANameInTheFolder) {
#ifdef _WIN32
  EXPECT_EQ(IsPlainName(GetParam().file), GetParam().plainOnWindows);
#else
  EXPECT_EQ(IsPlainName(GetParam().file), GetParam().plainOnLinux);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlainName,
    ::testing::Values(NameCase{"Plain", "prop.ini", true, true}, NameCase{"Empty", "", false, false},
                      NameCase{"Dot", ".", false, false}, NameCase{"DotDot", "..", false, false},
                      NameCase{"Slash", "a/b.ini", false, false}, NameCase{"Backslash", "..\\prop.ini", true, false},
                      NameCase{"DriveRelative", "C:prop.ini", true, false}, NameCase{"Stream", "prop.ini:s", true, false},
                      NameCase{"DotsAndSpaces", ".. ", true, false}, NameCase{"TrailingDotOfAName", "prop.ini.", true, true},
                      // "ソ" is 83 5C: its second byte is a backslash, and it is no separator
                      NameCase{"BackslashAsSecondByte", "\x83\x5C.ini", true, true},
                      NameCase{"SlashAfterADoubleByteCharacter", "\x83\x5C/b.ini", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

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
  // Greek and the symbols of code page 932 are of ambiguous width: one column.
  EXPECT_EQ(DisplayWidth("αΩ※○"), 4u);
  EXPECT_EQ(DisplayWidth("Ａ１￥"), 6u);  // full-width forms
  EXPECT_EQ(DisplayWidth("\xF0\xA0\xAE\x9F"), 2u);  // a kanji beyond the first plane
  EXPECT_EQ(DisplayWidth("a\xFF" "b"), 3u);  // a byte that is not UTF-8 takes one column
}

TEST(TextOut, ShortenedCountsCharactersNotBytes) {
  EXPECT_EQ(Shortened("患者情報", 2), "患者...");
  EXPECT_EQ(Shortened("患者", 2), "患者");
  EXPECT_EQ(Shortened("a\xF0\xA0\xAE\x9F" "b", 2), "a\xF0\xA0\xAE\x9F...");
}

TEST(Utf8Chars, CodePointsAndTheirEnds) {
  struct Row {
    const char* text;
    int32_t code;
    std::size_t end;
  };
  for (const Row& r : {Row{"a", 'a', 1}, Row{"\xC3\xA9", 0xE9, 2}, Row{"患", 0x60A3, 3}, Row{"\xF0\xA0\xAE\x9F", 0x20B9F, 4},
                       Row{"\xFF", -1, 1}}) {
    const Utf8Char c = NextUtf8Char(r.text, 0);
    EXPECT_EQ(c.code, r.code) << r.text;
    EXPECT_EQ(c.end, r.end) << r.text;
  }
}

#ifndef _WIN32
// The Windows build has no ICU and takes the wide characters from a table
// made from ICU's: it must be ICU's, code point by code point.
TEST(EastAsianWide, TheTableOfTheWindowsBuildIsIcus) {
  std::vector<CodeRange> icu;
  for (int32_t c = 0; c <= 0x10FFFF; ++c) {
    if (ColumnWidth(c) != 2) continue;
    if (!icu.empty() && icu.back().last == c - 1) {
      icu.back().last = c;
    } else {
      icu.push_back({c, c});
    }
  }
  std::string table;
  bool same = icu.size() == std::size(kEastAsianWide);
  for (std::size_t i = 0; i < icu.size(); ++i) {
    char row[40];
    std::snprintf(row, sizeof row, "    {0x%04X, 0x%04X},\n", static_cast<unsigned>(icu[i].first), static_cast<unsigned>(icu[i].last));
    table += row;
    same = same && icu[i].first == kEastAsianWide[i].first && icu[i].last == kEastAsianWide[i].last;
  }
  EXPECT_TRUE(same) << "ICU " U_ICU_VERSION " has other wide characters; src/cli/east_asian_wide.h should read:\n" << table;
}
#endif

TEST(TextOut, JsonStrings) {
  EXPECT_EQ(Json("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(Json(std::string("n\0l\r\n", 5)), "\"n\\u0000l\\r\\n\"");
  EXPECT_EQ(Json("患者"), "\"患者\"");
}

}  // namespace
}  // namespace velko::cli
