// The property lists built over many items on the real Qt widgets
// (offscreen), with the views of the lists made as on a shown dialog: what
// the item model and the view add to each row's notifications.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>

#include "list_build.h"
#include "toolkit/qt/qt_toolkit.h"

namespace {

void MakeViews(velko::dialog::TFrmCustom& dialog) {
  auto* form = dynamic_cast<velko::qt::QtForm*>(&dialog.form());
  form->dialog()->show();
  QApplication::processEvents();
  // Every list as after a visit to each sheet, not only those shown first.
  for (velko::dialog::ListView* list : dialog.LstvProp) dynamic_cast<velko::qt::QtListView&>(*list).View();
  dynamic_cast<velko::qt::QtListView&>(*dialog.LstvPropUnusedItem).View();
}

void Build(benchmark::State& state, bool onPage) {
  velko::qt::QtToolkit toolkit;
  velko::bench::TimeListBuild(state, toolkit, onPage, MakeViews, [] { QApplication::processEvents(); });
}

void BM_QtBuildPageList(benchmark::State& state) { Build(state, true); }
void BM_QtBuildUnusedList(benchmark::State& state) { Build(state, false); }

}  // namespace

BENCHMARK(BM_QtBuildPageList)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_QtBuildUnusedList)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
