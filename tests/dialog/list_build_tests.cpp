// Building the property lists stays linear in the number of items: the rows
// each list walks while CreatePropList fills it, counted over a few sizes.
// Every notification asks its row for its place, as the Qt and Win32 views do.
#include <cstdint>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "store/settings_store.h"
#include "support/list_notifications.h"
#include "toolkit/common/list_rows.h"

namespace velko::dialog::testing {
namespace {

struct BuildCase {
  const char* name;
  bool onPage;  // the items on the first page; otherwise in the unused list
};

class ListBuild : public DialogTest, public ::testing::WithParamInterface<BuildCase> {
 protected:
  void SetUp() override { Open(); }

  std::vector<ListView*> Lists() {
    std::vector<ListView*> lists(dlg().LstvProp.begin(), dlg().LstvProp.end());
    lists.push_back(dlg().LstvPropUnusedItem);
    return lists;
  }

  std::uint64_t RowsVisited() {
    std::uint64_t sum = 0;
    for (ListView* l : Lists()) sum += dynamic_cast<toolkit::RowListView&>(*l).rows().RowsVisited();
    return sum;
  }

  // The factory tables with n more items where the case puts them.
  store::Tables TablesWithItems(int n) {
    store::Tables tables;
    store::FillPropDefaultTables(tables);
    store::RestorePropTables(tables);
    store::TPropDirIniDt item;
    item.Section = tables.DetailPages.front().ItemSection;
    item.Visible = 1;
    for (int i = 0; i < n; ++i) {
      item.Name = "item" + std::to_string(i);
      (GetParam().onPage ? tables.PropItems : tables.UnusedItems).push_back(item);
    }
    return tables;
  }
};

TEST_P(ListBuild, VisitsEachRowAFixedNumberOfTimes) {
  std::vector<std::string> log;
  for (ListView* l : Lists()) velko::testing::RecordNotifications(*l, log);
  double previousPerRow = 0;
  for (int n : {1000, 2000, 4000, 8000}) {
    dlg().Tables = TablesWithItems(n);
    log.clear();
    const std::uint64_t before = RowsVisited();
    dlg().CreatePropList();
    const std::uint64_t visited = RowsVisited() - before;
    int rows = 0;
    for (ListView* l : Lists()) rows += l->Count();
    ASSERT_GE(rows, n);
    ASSERT_GE(log.size(), static_cast<std::size_t>(n));  // the notifications were raised
    // A search of the list per notification makes this grow with n.
    const double perRow = static_cast<double>(visited) / rows;
    EXPECT_LE(perRow, 4.0) << n << " items: " << visited << " rows visited for " << rows << " rows";
    if (previousPerRow > 0) {
      EXPECT_LE(perRow, previousPerRow * 1.2) << n << " items";
    }
    previousPerRow = perRow;
  }
}

INSTANTIATE_TEST_SUITE_P(Items, ListBuild,
                         ::testing::Values(BuildCase{"OnAPage", true}, BuildCase{"InTheUnusedList", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velko::dialog::testing
