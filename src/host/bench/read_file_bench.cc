// "read_file" on 50 MB of Japanese and ASCII text with CR LF line breaks,
// beside a plain read(2) of the same bytes into a string.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/bench/bench_support.h"
#include "host/command_router.h"
#include "host/file_commands.h"
#include "host/file_system.h"

namespace {

// 50 MiB; the generated text ends just past this, by less than one line.
constexpr std::size_t kTargetBytes = 50u * 1024 * 1024;

std::string generate_text() {
  const std::string japanese = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";
  const std::string ascii = "The quick brown fox jumps over the lazy dog, 0123456789 times.";
  std::string text;
  // The spare 256 bytes cover the last line, which carries the loop past the target, so the string
  // is not reallocated.
  text.reserve(kTargetBytes + 256);
  for (std::size_t line = 0; text.size() < kTargetBytes; ++line) {
    text += (line % 3 == 2) ? ascii : japanese;
    if (line % 5 == 0) text += " - 混在 mixed テキスト";
    text += "\r\n";
  }
  return text;
}

std::string plain_read(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  ::fstat(fd, &st);
  // Sized once from fstat so the read loop fills the string in place without growing it.
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t length = 0;
  // read may return fewer bytes than asked, so the call repeats; a zero or negative result ends
  // the loop.
  while (length < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + length, bytes.size() - length);
    if (got <= 0) break;
    length += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // Trims the string to the bytes actually read if the loop stopped early.
  bytes.resize(length);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  velora::bench::ScratchFolder scratch;
  const std::string path = scratch.path() + "/large.md";
  // The 50 MB string lives only inside this lambda, so it is freed before the benchmarks run; only
  // its size is kept.
  const std::size_t size = [&] {
    const std::string text = generate_text();
    std::ofstream(path, std::ios::binary) << text;
    return text.size();
  }();
  std::printf("generated %s: %.1f MB\n", path.c_str(), static_cast<double>(size) / (1024 * 1024));

  // Reporting bytes per iteration makes the throughput comparable across the three benchmarks.
  const auto bytes_per_iteration = static_cast<std::int64_t>(size);
  benchmark::RegisterBenchmark("PlainRead", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(plain_read(path));
    state.SetBytesProcessed(state.iterations() * bytes_per_iteration);
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark("ReadFile", [&](benchmark::State& state) {
    for (auto _ : state) {
      auto result = velora::read_file(velora::system_file_system(), path);
      benchmark::DoNotOptimize(result.value().content.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes_per_iteration);
  })->Unit(benchmark::kMillisecond);

  // The whole command as the page gets it: arguments parsed, answer as JSON.
  velora::CommandRouter router(velora::ProcessArguments{{"velora-md"}});
  // Serialized once, outside the timed loop, so each iteration measures dispatch, including its
  // parsing of this text.
  const std::string args = nlohmann::json({{"path", path}}).dump();
  benchmark::RegisterBenchmark("ReadFileCommandJson", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(router.dispatch("read_file", args).value().data());
    state.SetBytesProcessed(state.iterations() * bytes_per_iteration);
  })->Unit(benchmark::kMillisecond);

  benchmark::Initialize(&argc, argv);
  velora::bench::RememberingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratio("ReadFile", "PlainRead");
  reporter.print_ratio("ReadFileCommandJson", "PlainRead");
  benchmark::Shutdown();
  return 0;
}
