// The one line scan: numbers as an editor's, kinds and names as the
// document loads them, and a scan that stops when asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ini_document.h"
#include "store/ini_lines.h"

namespace velko::store {
namespace {

// "number kind text": B blank, C comment, H header (its name), E entry
// ("key=value", or the key alone for a line without "=").
std::vector<std::string> Scan(std::string_view text) {
  std::vector<std::string> out;
  ForEachIniLine(text, [&](const IniLine& l) {
    std::string s = std::to_string(l.number) + " ";
    switch (l.kind) {
      case IniLine::Kind::Blank: s += "B"; break;
      case IniLine::Kind::Comment: s += "C"; break;
      case IniLine::Kind::Header: s += "H " + std::string(l.name); break;
      case IniLine::Kind::Entry: s += "E " + std::string(l.name) + (l.hasEq ? "=" + std::string(l.value) : ""); break;
    }
    out.push_back(s);
  });
  return out;
}

struct ScanCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

class LineScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(LineScan, ReportsEachLine) { EXPECT_EQ(Scan(GetParam().text), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Texts, LineScan,
    ::testing::Values(
        ScanCase{"Empty", "", {}},
        ScanCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}},
        ScanCase{"CrLfIsOneBreak", "[a]\r\nk=v\r\n", {"1 H a", "2 E k=v"}},
        ScanCase{"CrAndLfAloneBreakToo", "[a]\rk=v\nx", {"1 H a", "2 E k=v", "3 E x"}},
        ScanCase{"EmptyLinesCount", "\r\n\r\n[a]\n\nk=v", {"1 B", "2 B", "3 H a", "4 B", "5 E k=v"}},
        ScanCase{"LfCrIsTwoBreaks", "a\n\rb", {"1 E a", "2 B", "3 E b"}},
        ScanCase{"ByteOrderMarkBeforeLineOne", "\xEF\xBB\xBF[a]\nk=v", {"1 H a", "2 E k=v"}},
        ScanCase{"TrimmedAndSplitAtTheFirstEq", "  k \t= v=w  \n=x\n", {"1 E k=v=w", "2 E =x"}},
        ScanCase{"CommentAfterBlanks", "  ;[a]\n;k=v", {"1 C", "2 C"}},
        ScanCase{"HeaderNamesTrimmed", "[ a b ]\n[]\n [x] ", {"1 H a b", "2 H ", "3 H x"}},
        ScanCase{"NoClosingBracketIsAnEntry", "[a\n[a]x", {"1 E [a", "2 E [a]x"}},
        // "表" is 0x95 0x5C: its second byte is no closing bracket, its lead byte keeps a control byte after it
        ScanCase{"BracketAsSecondByte", "[\x95]\n[x\x95\x01]", {"1 E [\x95]", "2 H x\x95\x01"}},
        ScanCase{"ControlBytesAreBlanks", "\x01\x02\n\tk\x7f=v", {"1 B", "2 E k\x7f=v"}}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(LineScanStop, AFalseFromTheCallbackEndsTheScan) {
  std::vector<int> seen;
  ForEachIniLine("a\nb\nc\n", [&](const IniLine& l) {
    seen.push_back(l.number);
    return l.number < 2;
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// The document keeps what the scan reports: a header's section, an entry's
// line in the last section opened; nothing else.
TEST(LineScanAndDocument, TheDocumentHoldsWhatTheScanReports) {
  const std::string text =
      "before\r\n[ s ]\r\n k = v \r\n;c\r\nnoeq\r\n\r\n[s]\rk=again\n[\x95\x01]\n=x\n[t]\n";
  std::vector<std::string> lines;
  ForEachIniLine(text, [&](const IniLine& l) {
    if (l.kind == IniLine::Kind::Header) lines.push_back("[" + std::string(l.name) + "]");
    if (l.kind == IniLine::Kind::Entry && !lines.empty())
      lines.push_back(std::string(l.name) + (l.hasEq ? "=" + std::string(l.value) : ""));
  });
  std::vector<std::string> held;
  for (const std::string& line : IniDocument(text).Lines())
    if (!line.empty()) held.push_back(line);
  EXPECT_EQ(held, lines);
}

}  // namespace
}  // namespace velko::store
