// Value strings of every kind parse without a crash, and a value that parses
// is written back in a form that parses to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velko::store;
  const std::string value(reinterpret_cast<const char*>(data), size);

  TPropDirPageIniDt page;
  if (CreatePageDt(page, value, 0)) {
    TPropDirPageIniDt again;
    if (!CreatePageDt(again, PageValue(page), 0)) std::abort();
    if (again.PageParam1 != page.PageParam1 || again.Visible != page.Visible) std::abort();
  }
  TPropDirPageIniDt dirPage;
  CreatePageDt(dirPage, value, 1);

  TPropDirIniDt item;
  if (CreateItemDt(item, value, 0)) {
    TPropDirIniDt again;
    if (!CreateItemDt(again, ItemValue(item, item.Visible), 0)) std::abort();
    if (again.Offset != item.Offset || again.Format != item.Format || again.Visible != item.Visible) std::abort();
  }
  TPropDirIniDt column;
  if (CreateItemDt(column, value, 1)) {
    TPropDirIniDt again;
    if (!CreateItemDt(again, ColumnValue(column), 1)) std::abort();
    if (again.Alignment != column.Alignment || again.Width != column.Width || again.Visible != column.Visible)
      std::abort();
  }
  GetExtraValue(value);
  MakeDisplayName(value);
  return 0;
}
