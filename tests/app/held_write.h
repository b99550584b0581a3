#pragma once
// A writer for the application's saver that holds the write of one file until the test lets it
// go (or five seconds pass), and lets every other write straight through. Its state is shared
// with the writer it hands out, so a write after the test's body is still safe.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "stores/file_saver.h"

namespace brindlet::testing {

class HeldWrite {
 public:
  explicit HeldWrite(std::filesystem::path path) : state_(std::make_shared<State>()) {
    state_->path = std::move(path);
  }

  FileSaver::Writer writer() const {
    return [state = state_](const std::filesystem::path& path, std::string_view text) {
      if (path == state->path) {
        std::unique_lock guard(state->lock);
        state->held = true;
        state->changed.notify_all();
        state->changed.wait_for(guard, std::chrono::seconds(5), [&] { return state->released; });
      }
      FileSaver::atomicWriter()(path, text);
    };
  }

  // Whether the write has started and waits.
  bool isHeld() const {
    std::lock_guard guard(state_->lock);
    return state_->held;
  }

  void release() const {
    {
      std::lock_guard guard(state_->lock);
      state_->released = true;
    }
    state_->changed.notify_all();
  }

 private:
  struct State {
    std::filesystem::path path;
    std::mutex lock;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace brindlet::testing
