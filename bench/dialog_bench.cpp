// What a person waits for: the dialog shown over three settings files (read,
// version check, lists built) and closed with OK (all three files written),
// and the lists built over many items, on the headless toolkit so that only
// the library's own time is measured.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "list_build.h"
#include "dialog/frm_custom.h"
#include "store/file_io.h"
#include "store/ini_document.h"
#include "toolkit/headless/headless_toolkit.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder holding the default files, grown by `extraItems` items
// spread over the eight pages and the unused list.
class Folder {
 public:
  explicit Folder(int extraItems) {
    char pattern[] = "/tmp/velko-bench-XXXXXX";
    path_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    const std::string fixtures = VELKO_FIXTURES "/defaults/";
    velko::store::IniDocument prop(ReadFile(fixtures + "prop.ini"));
    velko::store::IniDocument unused(ReadFile(fixtures + "unused.ini"));
    const char* sections[] = {"PatInfo", "ScanInfo", "ScanoInfo", "CtImgInfo",
                              "ImgInfo", "WinInfo",  "FileInfo",  "DcmInfo"};
    for (int i = 0; i < extraItems; ++i) {
      const std::string key = "\x8d\x80\x96\xda" + std::to_string(i);  // 項目N
      if (i % 10 == 9)
        unused.Write("Unused_List", key, "4,16,1,1,0");
      else
        prop.Write(sections[i % 8], key, "4,16,1,1,1");
    }
    velko::store::SaveIniFile(prop, "prop.ini");
    velko::store::SaveIniFile(unused, "unused.ini");
    std::filesystem::copy_file(fixtures + "dir.ini", "dir.ini");
  }
  ~Folder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path path_, previous_;
};

void BM_ShowAndOk(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  velko::headless::HeadlessToolkit toolkit;
  for (auto _ : state) {
    velko::dialog::TFrmCustom dialog(toolkit, {"prop.ini", "unused.ini", "dir.ini"});
    dialog.ShowModal();
    dialog.BbtnOkClick();
  }
  state.SetComplexityN(state.range(0) + 191);
}

void BM_BuildPageList(benchmark::State& state) {
  velko::headless::HeadlessToolkit toolkit;
  velko::bench::TimeListBuild(state, toolkit, true, [](auto&) {}, [] {});
}
void BM_BuildUnusedList(benchmark::State& state) {
  velko::headless::HeadlessToolkit toolkit;
  velko::bench::TimeListBuild(state, toolkit, false, [](auto&) {}, [] {});
}
}  // namespace

BENCHMARK(BM_ShowAndOk)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_BuildPageList)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BuildUnusedList)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();
