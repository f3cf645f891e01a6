// Time of one save of the settings file as the dialog makes it: a new file beside the old one,
// synced and renamed over it, then the directory synced; and the save in place (a file with a
// second name), emptied, written and synced. Each save is timed on its own, in a folder under
// the working directory (on the disk that holds it, as the settings file is), and the median
// and the longest of them are reported: a sync waits on the disk, and the longest is what a
// window that saved on its own thread would have stood still for.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "os/files.h"

namespace {

namespace fs = std::filesystem;

double Longest(const std::vector<double>& times) {
  return *std::max_element(times.begin(), times.end());
}

double Median(std::vector<double> times) {
  std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
  return times[times.size() / 2];
}

// A folder of its own for the run, removed at its end.
class Folder {
 public:
  Folder() : path_(fs::current_path() / ("kvaril-save-bench-" + std::to_string(::getpid()))) {
    fs::create_directory(path_);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

void Save(benchmark::State& state, bool inPlace) {
  Folder folder;
  const std::string file = folder.File("Kvariloptions.ini");
  os::SaveTextFile(file, {"1", "0", "0"});
  if (inPlace) {
    fs::create_hard_link(file, folder.File("second.ini"));
  }
  std::vector<double> each;
  int delay = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    os::SaveTextFile(file, {std::to_string(delay++ % 121), "0", "1"});
    const auto end = std::chrono::steady_clock::now();
    each.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  state.counters["median_ms"] = Median(each);
  state.counters["longest_ms"] = Longest(each);
}

void BM_SaveNewFile(benchmark::State& state) {
  Save(state, false);
}
void BM_SaveInPlace(benchmark::State& state) {
  Save(state, true);
}
BENCHMARK(BM_SaveNewFile)->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveInPlace)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
