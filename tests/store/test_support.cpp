#include "test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/store_texts.h"
#include "text/codec.h"

namespace velko::store::testing {

std::string S(const std::string& utf8) { return text::Utf8ToCp932(utf8); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Fixture(const std::string& relative) {
  std::string path = std::string(VELKO_FIXTURES) + "/" + relative;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return ReadFile(path);
}

std::string CrLf(const std::string& utf8Lines) {
  std::string out;
  std::size_t i = 0;
  while (i <= utf8Lines.size()) {
    std::size_t nl = utf8Lines.find('\n', i);
    if (nl == std::string::npos) {
      if (i < utf8Lines.size()) out += utf8Lines.substr(i) + "\r\n";
      break;
    }
    out += utf8Lines.substr(i, nl - i) + "\r\n";
    i = nl + 1;
  }
  return S(out);
}

void StoreTest::SetUp() {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  previous_ = cwd;
  std::string tmpl = (std::filesystem::temp_directory_path() / "velko_store_XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir_ = tmpl;
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  scope_ = new report::ScopedMessageBoxPort(&port_);
}

void StoreTest::TearDown() {
  delete scope_;
  if (chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previous_;
  std::error_code ec;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir_, ec);
}

PropSnapshot DefaultPropSnapshot(const Tables& t) {
  PropSnapshot snap;
  for (std::size_t tag = 0; tag < t.DetailPages.size(); ++tag) {
    SheetSnapshot sheet{static_cast<int>(tag), t.DetailPages[tag].Name, {}};
    for (const TPropDirIniDt& item : t.PropItems)
      if (item.Section == t.DetailPages[tag].ItemSection) sheet.Rows.push_back({item.Name, item.Visible != 0, {}});
    snap.Sheets.push_back(std::move(sheet));
  }
  for (const TPropDirIniDt& item : t.UnusedItems) snap.UnusedCaptions.push_back(item.Name);
  return snap;
}

DirSnapshot DefaultDirSnapshot(const Tables& t) {
  DirSnapshot snap;
  for (std::size_t tag = 0; tag < t.DirPages.size(); ++tag) {
    SheetSnapshot sheet{static_cast<int>(tag), t.DirPages[tag].Name, {}};
    for (const TPropDirIniDt& c : t.DirColumns) {
      if (c.Section != t.DirPages[tag].ItemSection) continue;
      const std::string* align = texts::AlignmentText(c.Alignment);
      sheet.Rows.push_back({c.Name, c.Visible != 0, align ? std::optional<std::string>(*align) : std::nullopt});
    }
    snap.Sheets.push_back(std::move(sheet));
  }
  return snap;
}

}  // namespace velko::store::testing
