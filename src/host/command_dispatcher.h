// Runs the host commands off the user-interface thread: each command runs on
// a worker thread and its answer comes back through the main loop, so the
// window keeps drawing, resizing and answering close requests while a large
// read, a slow disk or a long listing is under way. Commands that name the
// same file run one after another, in the order they came.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <unordered_map>

#include "host/command_router.h"
#include "host/main_loop_poster.h"
#include "host/serial_lanes.h"

namespace velora {

// One host command as the bridge received it.
struct HostCall {
  std::string command;
  nlohmann::json args = nlohmann::json::object();
};

// The lane a call waits in: the file a read or a write names. None for the
// calls that may run beside anything.
std::string serial_key(const HostCall& call);

class CommandDispatcher {
 public:
  // Called on the main loop's thread with the command's answer (a file's
  // content kept apart from the JSON, see command_answer.h).
  using Completion = std::function<void(AnswerResult result)>;
  // Called on the worker just before the command runs; the end-to-end tests
  // hold a command there (see command_hold.h).
  using BeforeRun = std::function<void(const HostCall& call)>;

  CommandDispatcher(CommandRouter& router, MainLoopPoster& main_loop, BeforeRun before_run = nullptr);
  // Waits for the commands still running, so a save is never cut short.
  // Answers not yet delivered are dropped with their completions.
  ~CommandDispatcher();
  CommandDispatcher(const CommandDispatcher&) = delete;
  CommandDispatcher& operator=(const CommandDispatcher&) = delete;
  CommandDispatcher(CommandDispatcher&&) = delete;
  CommandDispatcher& operator=(CommandDispatcher&&) = delete;

  // Main thread only. `done` is called later on the main thread, never from
  // inside submit.
  void submit(HostCall call, Completion done);

 private:
  // Completions waiting for their answers; shared with the posted answers so
  // an answer that arrives after the dispatcher has gone finds nothing.
  using Waiting = std::unordered_map<std::uint64_t, Completion>;

  struct Worker {
    std::thread thread;
    std::atomic<bool> finished{false};
  };

  void start_worker(std::function<void()> work);
  void join_finished_workers();
  void run(std::uint64_t id, const HostCall& call) noexcept;

  CommandRouter& router_;
  MainLoopPoster& main_loop_;
  BeforeRun before_run_;
  SerialLanes lanes_;
  std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
  std::uint64_t next_id_ = 0;
  std::list<Worker> workers_;  // main thread only
};

}  // namespace velora
