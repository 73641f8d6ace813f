/*
 * Sends each host call to a worker thread and its answer back through the main loop. submit stores
 * the completion under a fresh id, then either starts a worker for the call or queues it in its
 * serial_key lane. It starts a lane worker only when enqueue returns true. A posted answer finds
 * its completion through the weak waiting map. Finished threads are joined on later submits and in
 * the destructor.
 */
#include "host/command_dispatcher.h"

#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "host/developer_log.h"
#include "host/host_commands.h"

namespace velora {

// Commands unknown to find_host_command, or marked kFree, get the empty key and run unordered.
// kPerStateName reads the name member; any other order reads path.
std::string serial_key(const HostCall& call) {
  const HostCommand* command = find_host_command(call.command);
  if (command == nullptr || command->order == CallOrder::kFree) return {};
  const bool state_record = command->order == CallOrder::kPerStateName;
  const auto value = call.args.find(state_record ? "name" : "path");
  // A call without a usable key is refused at once; it needs no lane.
  if (value == call.args.end() || !value->is_string()) return {};
  // State records and files live in different name spaces.
  return (state_record ? "state:" : "") + value->get<std::string>();
}

CommandDispatcher::CommandDispatcher(CommandRouter& router, MainLoopPoster& main_loop, BeforeRun before_run)
    : router_(router), main_loop_(main_loop), before_run_(std::move(before_run)) {}

CommandDispatcher::~CommandDispatcher() {
  join_finished_workers();
  if (!workers_.empty()) {
    const std::string count = std::to_string(workers_.size());
    write_log_line("host", "waiting for " + count + " worker thread(s) to finish their commands");
  }
  for (Worker& worker : workers_) worker.thread.join();
}

void CommandDispatcher::submit(HostCall call, Completion done) {
  join_finished_workers();
  const std::uint64_t id = next_id_++;
  waiting_->emplace(id, std::move(done));

  const std::string key = serial_key(call);
  // The call moves into the task and travels to the worker; the completion stays in waiting_ on
  // the main thread.
  auto task = [this, id, call = std::move(call)] { run(id, call); };
  if (key.empty()) {
    start_worker(std::move(task));
  } else if (lanes_.enqueue(key, std::move(task))) {
    start_worker([this, key] { lanes_.run_lane(key); });
  }
}

void CommandDispatcher::start_worker(std::function<void()> work) {
  // std::list keeps this Worker's address fixed while others are added or erased, which the thread
  // relies on through &worker.
  Worker& worker = workers_.emplace_back();
  // Shared, not copied: a save's task holds the whole document.
  auto shared_work = std::make_shared<std::function<void()>>(std::move(work));
  try {
    worker.thread = std::thread([&worker, shared_work] {
      (*shared_work)();
      // Set only after the answer has been posted, so join_finished_workers joins only a thread
      // with nothing left to do.
      worker.finished = true;
    });
  } catch (const std::system_error& error) {
    // No thread to be had: run it here rather than leave the page waiting.
    workers_.pop_back();
    write_log_line("host", std::string("cannot start a worker thread: ") + error.what());
    (*shared_work)();
  }
}

void CommandDispatcher::join_finished_workers() {
  for (auto worker = workers_.begin(); worker != workers_.end();) {
    if (!worker->finished) {
      ++worker;
      continue;
    }
    worker->thread.join();
    worker = workers_.erase(worker);
  }
}

void CommandDispatcher::run(std::uint64_t id, const HostCall& call) noexcept {
  if (before_run_) before_run_(call);
  AnswerResult result = router_.answer_parsed(call.command, call.args);
  // Holding only a weak pointer, the posted task keeps no completions alive once the dispatcher is
  // destroyed.
  main_loop_.post([waiting = std::weak_ptr<Waiting>(waiting_), id, result = std::move(result)]() mutable {
    const auto completions = waiting.lock();
    if (completions == nullptr) return;  // the dispatcher has gone
    const auto found = completions->find(id);
    if (found == completions->end()) return;
    Completion done = std::move(found->second);
    completions->erase(found);
    done(std::move(result));
  });
}

}  // namespace velora
