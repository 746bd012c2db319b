// the INI document.
#include "store/ini_document.h"

#include <algorithm>
#include <chrono>

#include "test_support.h"

namespace velko::store::testing {
namespace {

using Lines = std::vector<std::string>;

// Sections of one name form a chain; a document that was moved (returned
// from a load, assigned) must erase and find along it as the original does.
TEST(IniDocument, MovedDocumentKeepsItsSectionChains) {
  const std::string text = "[A]\r\nk=1\r\n[B]\r\nx=0\r\n[a]\r\nk=2\r\n[A]\r\nk=3\r\n";
  IniDocument original(text);
  IniDocument constructed(std::move(IniDocument(text)));
  IniDocument assigned;
  assigned = IniDocument(text);
  for (IniDocument* doc : {&original, &constructed, &assigned}) {
    for (int round = 0; round < 3; ++round) {
      doc->EraseSection("A");
      doc->Write("A", "k", "w" + std::to_string(round));
    }
  }
  EXPECT_EQ(constructed.Text(), original.Text());
  EXPECT_EQ(assigned.Text(), original.Text());
  EXPECT_EQ(assigned.Read("a", "k"), original.Read("a", "k"));
}

TEST(IniDocument, LoadRules) {
  IniDocument doc(
      "before=dropped\r\n"
      "  [ Sec ]  \n"
      "; comment\r"
      "\t key1 = v 1 \r\n"
      "\r\n"
      "plain line\n"
      "=novalue\n"
      "k2=a=b\n"
      "[Two]\r\n"
      "x=\x01\n");
  EXPECT_EQ(doc.SectionNames(), (Lines{"Sec", "Two"}));
  EXPECT_EQ(doc.KeyNames("sec"), (Lines{"key1", "", "", "k2"}));
  EXPECT_EQ(doc.Read("SEC", "KEY1", "d"), "v 1");
  EXPECT_EQ(doc.Read("Sec", "k2"), "a=b");
  EXPECT_EQ(doc.Read("Sec", "missing", "d"), "d");
  EXPECT_EQ(doc.Read("Nope", "key1", "d"), "d");
  EXPECT_EQ(doc.Read("Two", "x", "d"), "");
  EXPECT_TRUE(doc.KeyExists("Sec", ""));
  EXPECT_EQ(doc.Lines(), (Lines{"[Sec]", "key1=v 1", "plain line", "=novalue", "k2=a=b", "", "[Two]", "x=", ""}));
}

// Some editors put a UTF-8 byte-order mark in front of the file; the first
// header is still one, and the text written back has no mark. Only a mark at
// the very start is one.
TEST(IniDocument, LeadingByteOrderMarkIsSkipped) {
  const std::string text = "\xEF\xBB\xBF[Property_Version]\r\nIniVersion=V1.61\r\n[A]\r\n\xEF\xBB\xBFk=v\r\n";
  auto expectRead = [](const IniDocument& doc) {
    EXPECT_EQ(doc.SectionNames(), (Lines{"Property_Version", "A"}));
    EXPECT_EQ(doc.Read("Property_Version", "IniVersion"), "V1.61");
    EXPECT_EQ(doc.KeyNames("A"), (Lines{"\xEF\xBB\xBFk"}));
    EXPECT_EQ(doc.Text(), "[Property_Version]\r\nIniVersion=V1.61\r\n\r\n[A]\r\n\xEF\xBB\xBFk=v\r\n\r\n");
  };
  expectRead(IniDocument(std::string_view(text)));
  expectRead(IniDocument(std::string(text)));  // the load's own constructor, which keeps the string
  EXPECT_TRUE(IniDocument(std::string_view("\xEF\xBB\xBF")).SectionNames().empty());
}

TEST(IniDocument, HeaderClosesOnCharactersNotBytes) {
  // "ー" is 81 5B ("[" as second byte); 83 5D is a character whose second byte is "]"
  IniDocument doc(Sjis("[ー]\r\na=1\r\n") + "[\x83\x5D\r\nb=2\r\n");
  EXPECT_EQ(doc.SectionNames(), (Lines{Sjis("ー")}));
  EXPECT_EQ(doc.Lines(), (Lines{"[" + Sjis("ー") + "]", "a=1", "[\x83\x5D", "b=2", ""}));
}

TEST(IniDocument, CaseInsensitiveOnCharacters) {
  const std::string a = Sjis("ア"), dji = Sjis("ヂ");  // 83 41 and 83 61
  ASSERT_EQ(a, "\x83\x41");
  ASSERT_EQ(dji, "\x83\x61");
  IniDocument doc;
  doc.Write("S", a, "1");
  doc.Write("s", dji, "2");
  doc.Write("S", "Key", "3");
  doc.Write("S", "kEY", "4");
  EXPECT_EQ(doc.KeyNames("S"), (Lines{a, dji, "kEY"}));
  EXPECT_EQ(doc.Read("S", a), "1");
  EXPECT_EQ(doc.Read("S", dji), "2");
  EXPECT_EQ(doc.Read("S", "key"), "4");
  const std::string head = Sjis("頭部画像表示方向");
  doc.Write(head, head, "5");
  EXPECT_EQ(doc.Read(head, head), "5");
}

TEST(IniDocument, FirstMatchAndDuplicates) {
  IniDocument doc("[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\n");
  EXPECT_EQ(doc.Read("A", "k"), "1");
  EXPECT_EQ(doc.KeyNames("a"), (Lines{"k", "K"}));
  doc.Write("A", "k", "x");
  EXPECT_EQ(doc.Lines(), (Lines{"[A]", "k=x", "K=2", "", "[a]", "k=3", ""}));
  doc.DeleteKey("A", "K");
  EXPECT_EQ(doc.Read("A", "k"), "2");
  doc.EraseSection("a");
  EXPECT_EQ(doc.Read("A", "k"), "3");
  EXPECT_EQ(doc.Lines(), (Lines{"[a]", "k=3", ""}));
}

TEST(IniDocument, WriteInPlaceOrAppend) {
  IniDocument doc("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
  doc.Write("A", "X", "9");
  doc.Write("A", "new", "n");
  doc.Write("C", "c", "c");
  EXPECT_EQ(doc.Lines(), (Lines{"[A]", "X=9", "y=2", "new=n", "", "[B]", "z=3", "", "[C]", "c=c", ""}));
  doc.EraseSection("A");
  doc.Write("A", "x", "again");
  EXPECT_EQ(doc.SectionNames(), (Lines{"B", "C", "A"}));
}

TEST(IniDocument, SectionExistsOnlyWithLines) {
  IniDocument doc("[Empty]\r\n[Full]\r\nk=v\r\n");
  EXPECT_FALSE(doc.SectionExists("Empty"));
  EXPECT_TRUE(doc.SectionExists("full"));
  EXPECT_EQ(doc.SectionNames(), (Lines{"Empty", "Full"}));
  doc.DeleteKey("Full", "k");
  EXPECT_FALSE(doc.SectionExists("Full"));
}

TEST(IniDocument, LinesViewRoundTripAndSaveFormat) {
  IniDocument doc("[A]\nk = v\nbare\n[B]\n");
  const std::string text = "[A]\r\nk=v\r\nbare\r\n\r\n[B]\r\n\r\n";
  EXPECT_EQ(doc.Text(), text);
  IniDocument copy;
  copy.SetLines(doc.Lines());
  EXPECT_EQ(copy.Text(), text);
  copy.SetLines({"junk", "[N]", " a = b ", ";c", "", "[A]", "z=1"});
  EXPECT_EQ(copy.Text(), "[N]\r\na=b\r\n\r\n[A]\r\nz=1\r\n\r\n");
  EXPECT_EQ(IniDocument().Text(), "");
}

// n new keys over 50 sections, then each written again in other letter case;
// the best of three runs, in seconds.
double SecondsForWrites(int n) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    IniDocument doc;
    for (int i = 0; i < n; ++i) doc.Write("S" + std::to_string(i % 50), "key" + std::to_string(i), "v");
    for (int i = 0; i < n; ++i) doc.Write("s" + std::to_string(i % 50), "KEY" + std::to_string(i), "w");
    EXPECT_EQ(doc.Read("S7", "key7"), "w");
    EXPECT_EQ(doc.KeyNames("S0").size(), static_cast<std::size_t>(n / 50));
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

TEST(IniDocument, ManyWritesStayLinear) {
  // Linear writes take about 8 times as long for 8 times as many; a lookup
  // that scans its section would take about 64 times. The bound leaves room
  // for noise, and the small slack for timers on very short runs.
  const double n = SecondsForWrites(10000);
  const double eightN = SecondsForWrites(80000);
  EXPECT_LT(eightN, 24 * n + 0.02) << "n: " << n << " s, 8n: " << eightN << " s";
}

}  // namespace
}  // namespace velko::store::testing

// A section name whose trimming would end in a lone lead byte keeps the
// control byte after it, so that its saved header reads back as a header.
TEST(IniDocumentHeaders, NameEndingInALeadByteRoundTrips) {
  const std::string raw("[\xEE\x01\x00]\r\nk=v\r\n", 11);
  velko::store::IniDocument first(raw);
  velko::store::IniDocument second(first.Text());
  EXPECT_EQ(second.Lines(), first.Lines());
  EXPECT_EQ(second.Read(first.SectionNames().at(0), "k"), "v");
}
