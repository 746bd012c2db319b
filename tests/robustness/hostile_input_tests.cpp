// Files that are not what the library writes still load without a crash, in
// bounded memory, and what can be read in them survives a read-then-write.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <random>

#include "store/document_steps.h"
#include "store/file_io.h"
#include "store/ini_document.h"
#include "store/settings_store.h"
#include "sanitizer.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using namespace velko;
using velko::testing::ReadBytes;
using velko::testing::TempFolder;
using velko::testing::WriteBytes;

namespace {

constexpr bool kMeasureMemory = !velko::testing::kUnderAddressSanitizer;

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

std::string MillionSections() {
  std::string s;
  s.reserve(20'000'000);
  for (int i = 0; i < 1'000'000; ++i) s += "[S" + std::to_string(i) + "]\nk=v\n";
  return s;
}

// Each case makes its bytes when it runs, so that only one is held at a time.
struct HostileCase {
  const char* name;
  std::string (*bytes)();
};

const HostileCase kCases[] = {
    {"BinaryNoise", [] { return Noise(1 << 16, 1); }},
    {"NulBytes", [] { return std::string("[Sec\0tion]\r\nke\0y=va\0lue\r\nplain=1\r\n", 33); }},
    {"LineOfAMegabyte", [] { return "[Big]\r\nk=" + std::string(1 << 20, 'x') + "\r\nafter=1\r\n"; }},
    {"LoneLeadByteAtTheEnd", [] { return std::string("[S]\r\nk=v\x81"); }},
    {"LeadByteBeforeTheClosingBracket", [] { return std::string("[S\x81]\r\nk=v\r\n[T]\r\nk=w\r\n"); }},
    {"CrOnlyLineEnds", [] { return std::string("[A]\rk=1\rm=2\r[B]\rn=3\r"); }},
    {"MillionSections", MillionSections},
};

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

}  // namespace

TEST_P(HostileInput, DocumentLoadsAndRoundTrips) {
  const std::string bytes = GetParam().bytes();
  const long before = PeakRssKb();
  store::IniDocument doc(bytes);
  const std::string saved = doc.Text();
  store::IniDocument again(saved);
  EXPECT_EQ(again.Text(), saved);
  // Everything that could be read is read the same after the round trip.
  for (const auto& section : doc.SectionNames()) {
    for (const auto& key : doc.KeyNames(section)) {
      if (!key.empty()) {
        ASSERT_EQ(again.Read(section, key), doc.Read(section, key));
      }
    }
  }
  const long grownMb = (PeakRssKb() - before) / 1024;
  if (kMeasureMemory) {
    EXPECT_LT(grownMb, 40 + 40 * static_cast<long>(bytes.size() >> 20));
  }
}

TEST_P(HostileInput, ReadersSurviveAndKeepFilesUntouched) {
  const std::string bytes = GetParam().bytes();
  TempFolder folder;
  WriteBytes("prop.ini", bytes);
  WriteBytes("unused.ini", bytes);
  WriteBytes("dir.ini", bytes);
  store::FileNames files{"prop.ini", "unused.ini", "dir.ini"};
  store::Tables tables;
  // Files without a version get migrated (and so rewritten); the version
  // check and the directory reader alone must not change a byte.
  (void)store::GetDirIni(files, tables);
  EXPECT_EQ(ReadBytes("dir.ini"), bytes);
  try {
    (void)store::GetPropIni(files, tables);
  } catch (...) {
    // a failed save of the migration passes to the caller; the files stay whole
  }
  // A property file without a single section header is not migrated.
  if (store::IsForeignText(bytes)) {
    EXPECT_EQ(ReadBytes("prop.ini"), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileInputMigration, MigratedNoiseKeepsEveryReadableEntry) {
  TempFolder folder;
  const std::string noise = "[ImgInfo]\r\n" + Noise(4096, 7) + "\r\n[Keep]\r\nmine=1,2,3,4,1\r\n";
  WriteBytes("prop.ini", noise);
  WriteBytes("unused.ini", "");
  store::FileNames files{"prop.ini", "unused.ini", "dir.ini"};
  store::Tables tables;
  ASSERT_TRUE(store::GetPropIni(files, tables));
  store::IniDocument after(ReadBytes("prop.ini"));
  EXPECT_EQ(after.Read("Keep", "mine"), "1,2,3,4,1");
  EXPECT_EQ(after.Read("Property_Version", "IniVersion"), "V1.61");
}
