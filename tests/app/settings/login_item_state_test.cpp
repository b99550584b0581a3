// The login item's state, read and switched on the saver's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/settings/login_item_state.h"
#include "ports/login_item.h"
#include "stores/file_saver.h"

namespace brindlet {
namespace {

class CountingLoginItem final : public LoginItem {
 public:
  bool isEnabled() const override {
    ++uses;
    return false;
  }
  void setEnabled(bool) override { ++uses; }

  mutable std::atomic<int> uses = 0;
};

// The item's owner may let it go right after the state: questions still waiting in the saver's
// queue then never reach it.
TEST(LoginItemState, QuestionsStillQueuedWhenTheStateGoesLeaveTheItemAlone) {
  auto saver = std::make_shared<FileSaver>();
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  saver->run([&] {
    std::unique_lock guard(lock);
    opened.wait(guard, [&] { return open; });
  });
  CountingLoginItem item;
  {
    LoginItemState state(item, saver);
    state.read();
    state.set(true);
  }
  {
    const std::lock_guard guard(lock);
    open = true;
  }
  opened.notify_all();
  saver->flush();
  EXPECT_EQ(item.uses, 0);
}

}  // namespace
}  // namespace brindlet
