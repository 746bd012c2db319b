// Cost of the INI document against the size of the file: every whole-file
// operation must grow linearly, every single lookup must stay flat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "store/file_io.h"
#include "store/ini_document.h"

using velko::store::IniDocument;

namespace {

constexpr int kKeysPerSection = 20;

// A file of about `lines` lines: sections of twenty item entries with
// Shift-JIS keys, like a large property file.
std::string MakeFile(int64_t lines) {
  std::string text;
  text.reserve(static_cast<size_t>(lines) * 32);
  const std::string key = "\x8a\xb3\x8e\xd2\x94\xd4\x8d\x86";  // 患者番号
  int64_t written = 0;
  for (int64_t s = 0; written < lines; ++s) {
    text += "[Section" + std::to_string(s) + "]\r\n";
    ++written;
    for (int k = 0; k < kKeysPerSection && written < lines; ++k, ++written) {
      text += key + std::to_string(k) + "=4,16,1,1,1\r\n";
    }
    text += "\r\n";
  }
  return text;
}

int64_t SectionCount(int64_t lines) { return lines / (kKeysPerSection + 1) + 1; }

void BM_Load(benchmark::State& state) {
  const std::string text = MakeFile(state.range(0));
  for (auto _ : state) {
    IniDocument doc(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_LookupLastKey(benchmark::State& state) {
  IniDocument doc(MakeFile(state.range(0)));
  const std::string section = "SECTION" + std::to_string(SectionCount(state.range(0)) / 2);
  const std::string key = "\x8a\xb3\x8e\xd2\x94\xd4\x8d\x86" "19";
  for (auto _ : state) benchmark::DoNotOptimize(doc.Read(section, key, "none"));
  state.SetComplexityN(state.range(0));
}

void BM_WriteExistingKey(benchmark::State& state) {
  IniDocument doc(MakeFile(state.range(0)));
  const std::string section = "Section" + std::to_string(SectionCount(state.range(0)) / 2);
  const std::string key = "\x8a\xb3\x8e\xd2\x94\xd4\x8d\x86" "7";
  for (auto _ : state) doc.Write(section, key, "594,12,1,8,1");
  state.SetComplexityN(state.range(0));
}

// Deleting a key and writing it back: flat however large the file (deleted
// lines are compacted now and then, O(1) amortised).
void BM_DeleteAndRewriteKey(benchmark::State& state) {
  IniDocument doc(MakeFile(state.range(0)));
  const std::string section = "Section" + std::to_string(SectionCount(state.range(0)) / 2);
  const std::string key = "\x8a\xb3\x8e\xd2\x94\xd4\x8d\x86" "7";
  for (auto _ : state) {
    doc.DeleteKey(section, key);
    doc.Write(section, key, "594,12,1,8,1");
  }
  state.SetComplexityN(state.range(0));
}

// Appending n new keys must cost O(n) in all, not O(n^2).
void BM_WriteNewKeys(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    IniDocument doc;
    for (int64_t i = 0; i < n; ++i) doc.Write("PatInfo", "Key" + std::to_string(i), "4,16,1,1,1");
    benchmark::DoNotOptimize(doc);
  }
  state.SetComplexityN(n);
}

void BM_EraseSection(benchmark::State& state) {
  const std::string text = MakeFile(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<IniDocument>(text);
    state.ResumeTiming();
    doc->EraseSection("Section1");
    state.PauseTiming();
    doc.reset();  // destroying the document is not part of the erase
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void BM_LinesRoundTrip(benchmark::State& state) {
  IniDocument doc(MakeFile(state.range(0)));
  for (auto _ : state) {
    auto lines = doc.Lines();
    doc.SetLines(lines);
  }
  state.SetComplexityN(state.range(0));
}

void BM_Save(benchmark::State& state) {
  IniDocument doc(MakeFile(state.range(0)));
  char dir[] = "/tmp/velko-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = std::string(dir) + "/prop.ini";
  for (auto _ : state) velko::store::SaveIniFile(doc, path);
  std::remove(path.c_str());
  rmdir(dir);
  state.SetComplexityN(state.range(0));
}

// Load, walk every key of every section, save: what a reader and writer do.
void BM_LoadWalkSave(benchmark::State& state) {
  const std::string text = MakeFile(state.range(0));
  for (auto _ : state) {
    IniDocument doc(text);
    size_t total = 0;
    for (const auto& section : doc.SectionNames())
      for (const auto& key : doc.KeyNames(section)) total += doc.Read(section, key).size();
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(doc.Text());
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

#define VELKO_SIZES RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Load)->VELKO_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_LookupLastKey)->VELKO_SIZES->Unit(benchmark::kNanosecond)->Complexity(benchmark::o1);
BENCHMARK(BM_WriteExistingKey)->VELKO_SIZES->Unit(benchmark::kNanosecond)->Complexity(benchmark::o1);
BENCHMARK(BM_DeleteAndRewriteKey)->VELKO_SIZES->Unit(benchmark::kNanosecond)->Complexity(benchmark::o1);
BENCHMARK(BM_WriteNewKeys)->VELKO_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_EraseSection)->VELKO_SIZES->Unit(benchmark::kMicrosecond)->Iterations(20)->Complexity(benchmark::o1);
BENCHMARK(BM_LinesRoundTrip)->VELKO_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_Save)->VELKO_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_LoadWalkSave)->VELKO_SIZES->Complexity(benchmark::oN);
