// The dialog over files it did not write: it opens, reports the values it
// cannot parse, and a Cancel leaves every byte of the files where it was.
#include <random>

#include "dialog_fixture.h"
#include "store/ini_document.h"

namespace velko::dialog::testing {
namespace {

// Puts malformed INI bytes into the dialog's three files, opens it, then checks the files or the
// message boxes. The files have to be written before Open(), which reads them. Two tests start the
// property file with kCurrent to keep migration out. The last leaves the version out and so
// compares parsed keys instead of raw bytes.
std::string Noise(std::size_t size, unsigned seed) {
  // The standard fixes this engine's output, so a seed yields the same bytes on every run and
  // platform.
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// Current version first, so that opening migrates nothing.
const std::string kCurrent = "[Property_Version]\r\nIniVersion=V1.61\r\n";

struct HostileCase {
  const char* name;
  // A std::string because bodies may hold NUL bytes, which would end a C string early.
  std::string body;
};

std::vector<HostileCase> Cases() {
  return {
      {"binary noise", Noise(1 << 14, 3)},
      {"NUL bytes", std::string("[PatInfo\0]\r\nk\0=4,16,1,1,1\r\n[Detail_Pages]\r\nA=0,2,0,170,170,PatInfo,1\r\n", 66)},
      {"a line of a megabyte", "[Detail_Pages]\r\nBig=0,2,0,170,170," + std::string(1 << 20, 'x') + ",1\r\n"},
      {"a lone lead byte at the end", "[Detail_Pages]\r\nA=0,2,0,170,170,PatInfo,1\r\n[PatInfo]\r\nk=4,16,1,1,1\x81"},
      {"CR-only line ends", "[Detail_Pages]\rA=0,2,0,170,170,PatInfo,1\r[PatInfo]\rk=4,16,1,1,1\r"},
      {"values that are not numbers", "[Detail_Pages]\r\nA=0,x,0,170,170,PatInfo,1\r\n[PatInfo]\r\nk=4,16,y,1,1\r\n"},
  };
}

class HostileFilesTest : public DialogTest {};

TEST_F(HostileFilesTest, OpensAndCancelLosesNothing) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Only the property file gets the version line; the other two receive the bare body.
    const std::string prop = kCurrent + c.body;
    WriteFile(kProp, prop);
    WriteFile(kUnused, c.body);
    WriteFile(kDir, c.body);
    boxes().Clear();
    Open();
    // Values that fail to parse must not count as an edit, or Cancel would ask before closing.
    EXPECT_FALSE(OkEnabled());
    g().Click("BbtnCancel");
    EXPECT_TRUE(window().Closed());
    EXPECT_EQ(ReadFile(kProp), prop);
    EXPECT_EQ(ReadFile(kUnused), c.body);
    EXPECT_EQ(ReadFile(kDir), c.body);
  }
}

TEST_F(HostileFilesTest, ValuesThatDoNotParseAreReported) {
  WriteFile(kProp, kCurrent + "[Detail_Pages]\r\nA=0,x,0,170,170,PatInfo,1\r\n[PatInfo]\r\nk=4,16,y,1,1\r\n");
  // This file must exist, otherwise the dialog shows its built-in defaults instead of the pages
  // above.
  WriteFile(kUnused, "");
  WriteFile(kDir, "[Pages]\r\nP=PatientDir\r\n[PatientDir]\r\nc=0,z,4,16,1,1,1\r\n");
  Open();
  std::vector<std::string> wheres;
  for (const auto& box : Boxes()) {
    EXPECT_EQ(box.caption, J("格納エラー"));
    wheres.push_back(box.text.substr(0, box.text.find('\r')));
  }
  // The page entry fails on x, the two item entries on y and z. Both item reports begin alike, so
  // their relative order is not checked.
  EXPECT_EQ(wheres, (std::vector<std::string>{"TFrmCustom.CreatePageDt: ", "TFrmCustom.CreateItemDt: ",
                                              "TFrmCustom.CreateItemDt: "}));
}

// A file without a version is migrated on opening; whatever the reader could
// take from it is still there afterwards. (Having no page, it counts as
// missing and the close then makes it whole: the factory pages' sections are
// written as for a missing file, the others stay.)
TEST_F(HostileFilesTest, MigratedNoiseKeepsEveryReadableEntry) {
  const std::string noise = "[ImgInfo]\r\n" + Noise(4096, 9) + "\r\n[Mine]\r\nkeep=1,2,3,4,1\r\n";
  WriteFile(kProp, noise);
  WriteFile(kUnused, "");
  const store::IniDocument before(noise);
  Open();
  const store::IniDocument after(ReadFile(kProp));
  g().Click("BbtnCancel");
  EXPECT_EQ(store::IniDocument(ReadFile(kProp)).Read("Mine", "keep"), "1,2,3,4,1");
  for (const auto& section : before.SectionNames()) {
    for (const auto& key : before.KeyNames(section)) {
      if (key.empty()) continue;
      EXPECT_TRUE(after.KeyExists(section, key)) << text::Cp932ToUtf8(section) << " / " << text::Cp932ToUtf8(key);
    }
  }
  EXPECT_EQ(after.Read("Mine", "keep"), "1,2,3,4,1");
}

}  // namespace
}  // namespace velko::dialog::testing
