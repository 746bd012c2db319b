#pragma once
// Building the property lists from the tables (CreatePropList), as the
// dialog does at its show and on a restore: one caption and, on a page, one
// tick per row. Shared by the headless and the Qt benchmarks.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "dialog/frm_custom.h"
#include "store/settings_store.h"

namespace velko::bench {

// The factory tables with n more items, all on the first page (onPage) or
// all in the unused list.
inline store::Tables TablesWithItems(int n, bool onPage) {
  store::Tables tables;
  store::FillPropDefaultTables(tables);
  store::RestorePropTables(tables);
  store::TPropDirIniDt item;
  item.Section = tables.DetailPages.front().ItemSection;
  item.Visible = 1;
  auto& list = onPage ? tables.PropItems : tables.UnusedItems;
  list.reserve(list.size() + static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    item.Name = "\x8d\x80\x96\xda" + std::to_string(i);  // 項目N
    list.push_back(item);
  }
  return tables;
}

// Times CreatePropList on a fresh dialog each iteration: `ready` runs on
// the new dialog before the clock starts, `settle` after the build with the
// clock still running (what the toolkit does before the person sees the rows).
template <class Ready, class Settle>
void TimeListBuild(benchmark::State& state, dialog::Toolkit& toolkit, bool onPage, Ready ready, Settle settle) {
  const int n = static_cast<int>(state.range(0));
  const store::Tables tables = TablesWithItems(n, onPage);
  for (auto _ : state) {
    state.PauseTiming();
    auto dialog = std::make_unique<dialog::TFrmCustom>(toolkit, store::FileNames{"prop.ini", "unused.ini", "dir.ini"});
    ready(*dialog);
    dialog->Tables = tables;
    state.ResumeTiming();
    dialog->CreatePropList();
    settle();
    state.PauseTiming();
    dialog.reset();  // tearing the rows down is not the build
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

}  // namespace velko::bench
