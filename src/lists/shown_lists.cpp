/*
 * Runs both reads into one set of tables before joining their results, so a failed property read
 * skips neither the directory read nor the lists.
 */
#include "lists/shown_lists.h"

#include "store/settings_store.h"

namespace velko::lists {

ShownLists ReadShownLists(const store::FileNames& files) {
  ShownLists shown;
  const bool prop = store::GetPropIni(files, shown.Tables);
  const bool dir = store::GetDirIni(files, shown.Tables);
  shown.Read = prop && dir;
  shown.Prop = BuildPropLists(shown.Tables);
  shown.Dir = BuildDirLists(shown.Tables);
  return shown;
}

}  // namespace velko::lists
