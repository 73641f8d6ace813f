// "list_workspace" on a generated tree of about 20 000 entries, beside a bare
// recursive walk of the same tree with std::filesystem.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/bench/bench_support.h"
#include "host/command_router.h"
#include "host/file_system.h"
#include "host/workspace_listing.h"

namespace {

// 40 folders x 10 sub-folders x 49 files, plus the 440 folders: 20 040
// entries. Most files are Markdown with mixed-case ASCII or Japanese names;
// some are other files or hidden.
std::size_t generate_tree(const std::string& root) {
  std::size_t entries = 0;
  for (int top = 0; top < 40; ++top) {
    const std::string top_path = root + "/Project " + std::to_string(top);
    for (int sub = 0; sub < 10; ++sub) {
      const std::string folder = top_path + "/章" + std::to_string(sub);
      std::filesystem::create_directories(folder);
      // Counts the top folder once, on its first sub-folder, plus each sub-folder: 40 x (2 + 9 x
      // 1) = 440 folders.
      entries += sub == 0 ? 2 : 1;
      for (int file = 0; file < 49; ++file) {
        std::string name;
        // Seven name patterns cycle by file % 7, so each pattern is used seven times among the 49
        // files of a folder: an upper-case .MD extension, a .txt, a dot-prefixed name and
        // non-ASCII names among them.
        switch (file % 7) {
          case 0: name = "Note_" + std::to_string(file) + ".md"; break;
          case 1: name = "note-" + std::to_string(file) + ".MD"; break;
          case 2: name = "資料" + std::to_string(file) + ".md"; break;
          case 3: name = "Ärger " + std::to_string(file) + ".md"; break;
          case 4: name = "readme" + std::to_string(file) + ".txt"; break;
          case 5: name = ".hidden" + std::to_string(file) + ".md"; break;
          default: name = "zeta " + std::to_string(file) + ".md"; break;
        }
        std::ofstream(folder + "/" + name) << "# " << file << "\n";
        ++entries;
      }
    }
  }
  // 440 folders plus 400 x 49 = 19 600 files gives 20 040; recursive_directory_iterator also
  // visits dot-prefixed files, so the bare walk covers the same entries.
  return entries;
}

}  // namespace

int main(int argc, char** argv) {
  velora::bench::ScratchFolder scratch;
  const std::string root = scratch.path() + "/workspace";
  const std::size_t entries = generate_tree(root);
  std::printf("generated %s: %zu entries\n", root.c_str(), entries);

  benchmark::RegisterBenchmark("RecursiveDirectoryWalk", [&](benchmark::State& state) {
    for (auto _ : state) {
      std::size_t count = 0;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Touching each path keeps the compiler from dropping the walk.
        benchmark::DoNotOptimize(entry.path().native().data());
        ++count;
      }
      benchmark::DoNotOptimize(count);
    }
    // Items use the generated count, not `count`, so all three benchmarks report entries per
    // second over the same total.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries));
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark("ListWorkspace", [&](benchmark::State& state) {
    for (auto _ : state) {
      auto tree = velora::list_workspace(velora::system_file_system(), root);
      benchmark::DoNotOptimize(tree.value().children.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries));
  })->Unit(benchmark::kMillisecond);

  // The whole command as the page gets it: arguments parsed, answer as JSON.
  velora::CommandRouter router(velora::ProcessArguments{{"velora-md"}});
  // Serialized once, outside the timed loop, so each iteration pays for parsing this text inside
  // dispatch but not for building it.
  const std::string args = nlohmann::json({{"rootPath", root}}).dump();
  benchmark::RegisterBenchmark("ListWorkspaceCommandJson", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(router.dispatch("list_workspace", args).value().data());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries));
  })->Unit(benchmark::kMillisecond);

  // Initialize runs after registration and reads the --benchmark flags; the lambdas capture root
  // and entries by reference, which stay alive because main runs the benchmarks before returning.
  benchmark::Initialize(&argc, argv);
  velora::bench::RememberingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratio("ListWorkspace", "RecursiveDirectoryWalk");
  reporter.print_ratio("ListWorkspaceCommandJson", "RecursiveDirectoryWalk");
  benchmark::Shutdown();
  return 0;
}
