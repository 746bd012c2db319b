// The library as a host sees it: two C functions, found with dlsym.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "velkocustm/velkocustm.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Library : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // No display needed; the shown dialog gets the Esc key after 300 ms.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("VELKO_AUTOCLOSE", "300", 1);
    handle_ = dlopen(VELKO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    getVersion_ = reinterpret_cast<VelkoGetVersionNoFn>(dlsym(handle_, "GetVersionNo"));
    customize_ = reinterpret_cast<VelkoCustomizeVelkoDispFn>(dlsym(handle_, "CustomizeVelkoDisp"));
  }
  void SetUp() override {
    ASSERT_NE(getVersion_, nullptr);
    ASSERT_NE(customize_, nullptr);
    char tmpl[] = "/tmp/velko_e2e_XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static inline void* handle_ = nullptr;
  static inline VelkoGetVersionNoFn getVersion_ = nullptr;
  static inline VelkoCustomizeVelkoDispFn customize_ = nullptr;
  fs::path dir_, old_;
};

TEST_F(Library, GetVersionNoWritesSevenBytesAndNotTheEighth) {
  std::array<char, 16> buffer;
  buffer.fill('#');
  getVersion_(buffer.data());
  EXPECT_EQ(std::string(buffer.data(), 7), "1.9.2.2");
  for (std::size_t i = 7; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '#') << "byte " << i;
  getVersion_(nullptr);  // nothing to write into: nothing happens
}

// Closed with the Esc key (VELKO_AUTOCLOSE) with no file present: Cancel
// without edits writes the three files with the built-in defaults.
TEST_F(Library, DialogClosedWithEscapeLeavesTheDefaultFiles) {
  customize_(0, "VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini");
  const std::pair<const char*, const char*> files[] = {
      {"VelkoProp.ini", "prop.ini"}, {"VelkoUnused.ini", "unused.ini"}, {"VelkoDir.ini", "dir.ini"}};
  for (const auto& [written, fixture] : files) {
    ASSERT_TRUE(fs::exists(dir_ / written)) << written;
    const fs::path expected = fs::path(VELKO_FIXTURES) / "defaults" / fixture;
    if (fs::exists(expected)) {
      EXPECT_EQ(Slurp(dir_ / written), Slurp(expected)) << written;
    }
  }
  // A second call in the same process shows a fresh dialog and leaves the
  // files as they are.
  const std::string prop = Slurp(dir_ / "VelkoProp.ini");
  customize_(0, "VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini");
  EXPECT_EQ(Slurp(dir_ / "VelkoProp.ini"), prop);
}

// Names from the root and a name in a subfolder lead to their files, which
// hold the defaults; nothing is made beside the current directory.
TEST_F(Library, NamesFromTheRootAndInFoldersLeadToTheirFiles) {
  const fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(dir_ / "current" / "sub");
  fs::current_path(dir_ / "current");
  customize_(0, (elsewhere / "VelkoProp.ini").c_str(), (elsewhere / "VelkoUnused.ini").c_str(), "sub/VelkoDir.ini");
  const std::pair<fs::path, const char*> files[] = {{elsewhere / "VelkoProp.ini", "prop.ini"},
                                                    {elsewhere / "VelkoUnused.ini", "unused.ini"},
                                                    {dir_ / "current" / "sub" / "VelkoDir.ini", "dir.ini"}};
  for (const auto& [written, fixture] : files) {
    ASSERT_TRUE(fs::exists(written)) << written;
    EXPECT_EQ(Slurp(written), Slurp(fs::path(VELKO_FIXTURES) / "defaults" / fixture)) << written;
  }
  EXPECT_FALSE(fs::exists(dir_ / "current" / "VelkoProp.ini"));
}

TEST_F(Library, NullNamesAndAForeignWindowHandleDoNotReachTheHost) {
  // Null names are empty names; a handle the platform cannot use is ignored.
  customize_(0x123456u, nullptr, nullptr, nullptr);
  customize_(0, "p.ini", "u.ini", "d.ini");
  EXPECT_TRUE(fs::exists(dir_ / "p.ini"));
}

TEST(LibrarySymbols, OnlyTheTwoFunctionsAreExported) {
  const std::string command = std::string("nm -D --defined-only '") + VELKO_LIBRARY + "'";
  FILE* nm = popen(command.c_str(), "r");
  ASSERT_NE(nm, nullptr);
  std::set<std::string> names;
  char line[1024];
  while (std::fgets(line, sizeof line, nm)) {
    char address[64], kind[8], name[900];
    if (std::sscanf(line, "%63s %7s %899s", address, kind, name) == 3) names.insert(name);
  }
  ASSERT_EQ(pclose(nm), 0);
  EXPECT_EQ(names, (std::set<std::string>{"CustomizeVelkoDisp", "GetVersionNo"}));
}

}  // namespace
