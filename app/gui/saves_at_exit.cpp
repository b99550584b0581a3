#include "gui/saves_at_exit.h"

#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

namespace brindlet {

namespace {

// The saves armed now and the thread they may run on; the exit handler takes them.
struct Armed {
  std::mutex lock;
  std::function<void()> saves;
  std::thread::id thread;
};

Armed& armed() {
  static Armed* const instance = new Armed;  // never destroyed: exit handlers may run after statics go
  return *instance;
}

void runArmedSaves() {
  std::function<void()> saves;
  {
    Armed& now = armed();
    std::lock_guard guard(now.lock);
    if (now.thread != std::this_thread::get_id()) return;  // the saves touch that thread's objects
    saves = std::exchange(now.saves, nullptr);
  }
  if (saves) saves();
}

}  // namespace

SavesAtExit::SavesAtExit(std::function<void()> saves) {
  [[maybe_unused]] static const bool registered = std::atexit(runArmedSaves) == 0;
  Armed& now = armed();
  std::lock_guard guard(now.lock);
  now.saves = std::move(saves);
  now.thread = std::this_thread::get_id();
}

SavesAtExit::~SavesAtExit() {
  Armed& now = armed();
  std::lock_guard guard(now.lock);
  now.saves = nullptr;
}

}  // namespace brindlet
