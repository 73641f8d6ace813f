// Workspace search over a generated tree of 20 000 Markdown files (about
// 200 MB of English and Japanese notes), beside ripgrep searching the same
// tree for the same text in the same run: `rg --fixed-strings` and
// `rg -i --fixed-strings` (and, for information, one regular expression).
// Both run warm (the files were just written and each search runs once
// before timing), on every processor, in random interleaving with
// repetitions; the medians of the elapsed time and of the CPU time (all
// threads; ripgrep's as a child process) are compared. Nothing is asserted.
// Without ripgrep on the PATH only this program's figures print.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "host/bench/bench_support.h"
#include "host/bench/markdown_corpus.h"
#include "host/file_system.h"
#include "host/search_result_json.h"
#include "host/workspace_search.h"

extern char** environ;

namespace {

struct Query {
  std::string name;
  velora::SearchQuery query;
  std::vector<std::string> ripgrep_options;
};

// A query and the ripgrep options that ask the same.
Query make_query(std::string name, std::string text, bool regex, bool match_case) {
  Query query;
  query.name = std::move(name);
  query.query.text = std::move(text);
  query.query.regex = regex;
  query.query.match_case = match_case;
  if (!regex) query.ripgrep_options.push_back("--fixed-strings");
  if (!match_case) query.ripgrep_options.push_back("-i");
  return query;
}

struct Counts {
  std::size_t matches = 0;
  std::size_t lines = 0;  // matched lines, as ripgrep prints them
};

// The whole search as the page would get it: every batch turned into JSON.
Counts search(const std::string& root, const velora::SearchQuery& query) {
  Counts counts;
  std::set<std::pair<std::string, std::uint64_t>> lines;
  const auto summary = velora::search_workspace(
      velora::system_file_system(), root, query, {}, std::stop_token{}, [&](std::vector<velora::SearchMatch> batch) {
        benchmark::DoNotOptimize(velora::search_batch_json(1, batch).data());
        for (const velora::SearchMatch& match : batch) lines.emplace(match.path, match.line);
      });
  counts.matches = summary.ok() ? summary.value().matches : 0;
  counts.lines = lines.size();
  return counts;
}

// CPU seconds (user and system, all threads) of this process or of its
// finished children. Steadier than the elapsed time on a busy machine.
double cpu_seconds(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The CPU time of every timed run, by benchmark name; medians at the end.
std::map<std::string, std::vector<double>> cpu_per_run;

template <typename Run>
void timed(benchmark::State& state, const std::string& name, int who, Run run) {
  for (auto _ : state) {
    const double before = cpu_seconds(who);
    run();
    cpu_per_run[name].push_back(cpu_seconds(who) - before);
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void print_cpu_ratio(const std::string& name, const std::string& baseline) {
  const double ours = median(cpu_per_run[name]);
  const double theirs = median(cpu_per_run[baseline]);
  if (ours <= 0 || theirs <= 0) return;
  std::printf("ratio %s / %s: cpu (all threads) %.2f (%.1f ms / %.1f ms)\n", name.c_str(), baseline.c_str(),
              ours / theirs, ours * 1e3, theirs * 1e3);
}

bool ripgrep_available() { return std::system("rg --version > /dev/null 2>&1") == 0; }

// Runs `rg <options> <text> <root>` with its output in a pipe and answers the
// number of lines it printed (-1 when it could not run).
long ripgrep(const std::string& root, const Query& query) {
  std::vector<std::string> words = {"rg", "--line-number"};
  words.insert(words.end(), query.ripgrep_options.begin(), query.ripgrep_options.end());
  words.insert(words.end(), {"--", query.query.text, root});
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "rg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  long lines = 0;
  char buffer[1 << 16];
  for (ssize_t count; (count = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    for (ssize_t i = 0; i < count; ++i) lines += buffer[i] == '\n';
  }
  ::close(pipe_ends[0]);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child) return -1;
  return lines;
}

// Repetitions in random order unless the command line says otherwise.
std::vector<char*> with_default_flags(int argc, char** argv) {
  static std::string repetitions = "--benchmark_repetitions=5";
  static std::string interleave = "--benchmark_enable_random_interleaving=true";
  static std::string aggregates = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args(argv, argv + argc);
  bool chosen = false;
  for (int i = 1; i < argc; ++i) chosen |= std::string(argv[i]).starts_with("--benchmark_repetitions");
  if (!chosen) args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  velora::bench::ScratchFolder scratch;
  const std::string root = scratch.path() + "/workspace";
  const velora::bench::CorpusSize size = velora::bench::MarkdownCorpus().write(root);
  std::printf("generated %s: %zu files, %.1f MB\n", root.c_str(), size.files, static_cast<double>(size.bytes) / 1e6);
  const bool with_ripgrep = ripgrep_available();
  if (!with_ripgrep) std::printf("ripgrep (rg) not found: its figures are left out\n");

  std::vector<Query> queries;
  queries.push_back(make_query("Literal", "Velocity", false, true));
  queries.push_back(make_query("LiteralIgnoreCase", "velocity", false, false));
  queries.push_back(make_query("JapaneseLiteral", "全文検索エンジン", false, true));
  queries.push_back(make_query("JapaneseIgnoreCase", "全文検索エンジン", false, false));
  // For information: a regular expression, ripgrep's engine against ICU's.
  queries.push_back(make_query("RegexIgnoreCase", "veloc.ty", true, false));

  // One run of each warms the cache and shows that both find the same lines.
  for (const Query& query : queries) {
    const Counts counts = search(root, query.query);
    std::printf("%s \"%s\": %zu matches on %zu lines", query.name.c_str(), query.query.text.c_str(), counts.matches,
                counts.lines);
    if (with_ripgrep) std::printf("; ripgrep prints %ld lines", ripgrep(root, query));
    std::printf("\n");
  }

  for (const Query& query : queries) {
    benchmark::RegisterBenchmark(("Search" + query.name).c_str(), [&root, &query](benchmark::State& state) {
      timed(state, "Search" + query.name, RUSAGE_SELF, [&] { benchmark::DoNotOptimize(search(root, query.query)); });
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    if (!with_ripgrep) continue;
    benchmark::RegisterBenchmark(("Ripgrep" + query.name).c_str(), [&root, &query](benchmark::State& state) {
      timed(state, "Ripgrep" + query.name, RUSAGE_CHILDREN, [&] { benchmark::DoNotOptimize(ripgrep(root, query)); });
    })->Unit(benchmark::kMillisecond)->UseRealTime();
  }

  std::vector<char*> args = with_default_flags(argc, argv);
  int arg_count = static_cast<int>(args.size());
  benchmark::Initialize(&arg_count, args.data());
  velora::bench::RememberingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Query& query : queries) {
    reporter.print_real_ratio("Search" + query.name, "Ripgrep" + query.name);
    print_cpu_ratio("Search" + query.name, "Ripgrep" + query.name);
  }
  benchmark::Shutdown();
  return 0;
}
