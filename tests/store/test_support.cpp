/*
 * Builds tables and dialog snapshots from the store's own defaults, so tests can run the writers
 * without a dialog. The snapshots are derived from the tables by matching section names, and
 * saving them should reproduce the default fixture files.
 */
#include "test_support.h"

#include "store/store_texts.h"

namespace velko::store::testing {

void StoreTest::SaveDefaultSnapshots(Tables& t) {
  // A failure here returns at once, so the directory file is not written.
  ASSERT_TRUE(SetPropIni(files_, t, DefaultPropSnapshot(t)));
  ASSERT_TRUE(SetDirIni(files_, t, DefaultDirSnapshot(t)));
}

void StoreTest::ExpectDefaultFiles() {
  for (const char* name : {"prop.ini", "unused.ini", "dir.ini"})
    EXPECT_EQ(ReadBytes(Path(name)), FixtureBytes(std::string("defaults/") + name)) << name;
}

Tables DefaultTables() {
  Tables t;
  FillPropDefaultTables(t);
  FillDirDefaultTables(t);
  // Restoring comes after both fills, since it works from the defaults they put in.
  RestorePropTables(t);
  RestoreDirTables(t);
  return t;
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
      // A code without a text gives a null pointer, passed on as no alignment text; the directory
      // writer then keeps the stored alignment.
      const std::string* align = texts::AlignmentText(c.Alignment);
      sheet.Rows.push_back({c.Name, c.Visible != 0, align ? std::optional<std::string>(*align) : std::nullopt});
    }
    snap.Sheets.push_back(std::move(sheet));
  }
  return snap;
}

}  // namespace velko::store::testing
