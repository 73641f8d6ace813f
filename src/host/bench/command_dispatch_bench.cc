// The cost of running host commands on a worker thread and answering on the
// main loop: "read_file" of 50 MB and "list_workspace" of about 20 000
// entries, each as the page gets it (through the dispatcher, waiting for the
// answer on this thread as the main loop would), beside the same command run
// directly and beside a plain read and a bare walk of the same data.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/bench/bench_support.h"
#include "host/command_dispatcher.h"
#include "host/command_router.h"
#include "host/testing/fake_main_loop.h"

namespace {

using nlohmann::json;

void write_large_text(const std::string& path, std::size_t bytes) {
  const std::string line = "吾輩は猫である。The quick brown fox 0123456789 混在テキスト\r\n";
  std::ofstream out(path, std::ios::binary);
  for (std::size_t written = 0; written < bytes; written += line.size()) out << line;
}

// 40 x 10 folders of 49 files, most of them Markdown.
void write_tree(const std::string& root) {
  for (int top = 0; top < 40; ++top) {
    for (int sub = 0; sub < 10; ++sub) {
      const std::string folder = root + "/部 " + std::to_string(top) + "/Chapter " + std::to_string(sub);
      std::filesystem::create_directories(folder);
      for (int file = 0; file < 49; ++file) {
        std::ofstream(folder + "/" + std::to_string(file) + (file % 5 == 4 ? ".txt" : " メモ.md")) << "# x\n";
      }
    }
  }
}

std::size_t count_entries(const std::string& root) {
  const std::filesystem::recursive_directory_iterator walk(root);
  return static_cast<std::size_t>(std::distance(begin(walk), end(walk)));
}

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Submits one call and runs the loop until its answer arrives.
velora::AnswerResult through_dispatcher(velora::CommandDispatcher& dispatcher, velora::testing::FakeMainLoop& loop,
                                        velora::HostCall call) {
  std::optional<velora::AnswerResult> answer;
  dispatcher.submit(std::move(call), [&](velora::AnswerResult result) { answer = std::move(result); });
  loop.run_until([&] { return answer.has_value(); });
  return std::move(*answer);
}

}  // namespace

int main(int argc, char** argv) {
  velora::bench::ScratchFolder scratch;
  const std::string file = scratch.path() + "/large.md";
  const std::string root = scratch.path() + "/workspace";
  write_large_text(file, 50u * 1024 * 1024);
  write_tree(root);
  std::printf("generated %s (%.1f MB) and %s (%zu entries)\n", file.c_str(),
              static_cast<double>(std::filesystem::file_size(file)) / (1024 * 1024), root.c_str(),
              count_entries(root));

  velora::CommandRouter router(velora::ProcessArguments{{"velora-md"}});
  velora::testing::FakeMainLoop loop;
  velora::CommandDispatcher dispatcher(router, loop);
  const json read_args = {{"path", file}};
  const json list_args = {{"rootPath", root}};

  const auto milliseconds = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  milliseconds(benchmark::RegisterBenchmark("PlainRead", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(read_whole(file).data());
  }));
  milliseconds(benchmark::RegisterBenchmark("ReadFileDirect", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(router.dispatch_parsed("read_file", read_args).value().data());
  }));
  milliseconds(benchmark::RegisterBenchmark("ReadFileDispatched", [&](benchmark::State& state) {
    for (auto _ : state) {
      benchmark::DoNotOptimize(through_dispatcher(dispatcher, loop, {"read_file", read_args}).value().json.data());
    }
  }));
  milliseconds(benchmark::RegisterBenchmark("BareWalk", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(count_entries(root));
  }));
  milliseconds(benchmark::RegisterBenchmark("ListWorkspaceDirect", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(router.dispatch_parsed("list_workspace", list_args).value().data());
  }));
  milliseconds(benchmark::RegisterBenchmark("ListWorkspaceDispatched", [&](benchmark::State& state) {
    for (auto _ : state) {
      benchmark::DoNotOptimize(through_dispatcher(dispatcher, loop, {"list_workspace", list_args}).value().json.data());
    }
  }));

  benchmark::Initialize(&argc, argv);
  velora::bench::RememberingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Real time: the dispatched command's work happens on another thread.
  reporter.print_real_ratio("ReadFileDirect", "PlainRead");
  reporter.print_real_ratio("ReadFileDispatched", "PlainRead");
  reporter.print_real_ratio("ReadFileDispatched", "ReadFileDirect");
  reporter.print_real_ratio("ListWorkspaceDirect", "BareWalk");
  reporter.print_real_ratio("ListWorkspaceDispatched", "BareWalk");
  reporter.print_real_ratio("ListWorkspaceDispatched", "ListWorkspaceDirect");
  benchmark::Shutdown();
  return 0;
}
