/*
 * Lets a test play the operating system towards the monitors: it sets a field, then calls the
 * matching handlers to announce the change. Handlers kept in `Handlers` are posted to their
 * executors, so the monitor reacts only when the test runs the context. The media, folder and
 * accessibility fakes expose the bare callbacks instead, which run directly in the test's call.
 * Readings are coroutines that look at the fields when awaited, so a field has to be set before
 * its change is announced.
 */
#pragma once
// Scriptable stand-ins for the operating-system services the monitors read. Each keeps the
// handlers it was given, so a test can report a change, and answers readings from fields the
// test sets.
#include <asio/any_io_executor.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "monitors/monitor_ports.h"
#include "text/text.h"

namespace brindlet::testing {

// Handlers registered with a port, each called on its own executor.
template <class... Args>
class Handlers {
 public:
  void add(asio::any_io_executor executor, std::function<void(Args...)> handler) {
    entries_.push_back({std::move(executor), std::move(handler)});
  }
  void operator()(Args... args) const {
    for (const auto& [executor, handler] : entries_) {
      // Handler and arguments are copied into each posted task, because the tasks run after this
      // call has returned. A handler therefore never runs inside the call that reports the change.
      asio::post(executor, [handler = handler, args...] { handler(args...); });
    }
  }
  // Lets a test check how many watchers have registered; there is no way to remove one.
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<asio::any_io_executor, std::function<void(Args...)>>> entries_;
};

struct FakeAppActivity : AppActivity {
  void watch(asio::any_io_executor e, std::function<void(AppEvent)> h) override {
    handlers.add(std::move(e), std::move(h));
  }
  Handlers<AppEvent> handlers;
};

struct FakeSessionEvents : SessionEvents {
  void watch(asio::any_io_executor e, std::function<void(std::string)> h) override {
    handlers.add(std::move(e), std::move(h));
  }
  Handlers<std::string> handlers;
};

// The two kinds of change differ in what they carry: `wifi` only says that something changed, so
// the network's name is read back from `ssid`, while `connection` brings a string along.
struct FakeNetworkStatus : NetworkStatus {
  asio::awaitable<std::optional<std::string>> currentSSID() override { co_return ssid; }
  asio::awaitable<std::vector<std::string>> savedNetworks() override { co_return saved; }
  void watchWifi(asio::any_io_executor e, std::function<void()> h) override {
    wifi.add(std::move(e), std::move(h));
  }
  void watchConnection(asio::any_io_executor e, std::function<void(std::string)> h) override {
    connection.add(std::move(e), std::move(h));
  }
  std::optional<std::string> ssid;
  std::vector<std::string> saved;
  Handlers<> wifi;
  Handlers<std::string> connection;
};

struct FakePowerSupply : PowerSupply {
  asio::awaitable<SystemState::Power> power() override { co_return state; }
  void watch(asio::any_io_executor e, std::function<void()> h) override {
    handlers.add(std::move(e), std::move(h));
  }
  SystemState::Power state;
  Handlers<> handlers;
};

struct FakeMountTable : MountTable {
  std::string read() override { return table; }
  void watch(asio::any_io_executor e, std::function<void()> h) override {
    handlers.add(std::move(e), std::move(h));
  }
  std::string table;
  Handlers<> handlers;
};

// Each optional reading starts out empty, which is how a test gets a display server that can't
// answer; it fills in the ones it needs.
struct FakeDisplayServer : DisplayServer {
  asio::awaitable<std::optional<ActiveWindow>> activeWindow() override { co_return window; }
  asio::awaitable<std::optional<int>> monitorCount() override { co_return monitors; }
  asio::awaitable<std::optional<double>> idleSeconds() override { co_return idle; }
  asio::awaitable<std::vector<ActiveWindow>> clientWindows() override { co_return clients; }
  void watch(asio::any_io_executor e, std::function<void(DisplayChange)> h) override {
    handlers.add(std::move(e), std::move(h));
  }
  std::optional<ActiveWindow> window;
  std::vector<ActiveWindow> clients;
  std::optional<int> monitors;
  std::optional<double> idle;
  Handlers<DisplayChange> handlers;
};

struct FakeAppearance : AppearanceSetting {
  asio::awaitable<std::optional<bool>> isDark() override { co_return dark; }
  void watch(asio::any_io_executor e, std::function<void(bool)> h) override {
    handlers.add(std::move(e), std::move(h));
  }
  Handlers<bool> handlers;
  std::optional<bool> dark = false;
};

// Fires only when the test says so.
struct FakeWallClockTimer : WallClockTimer {
  asio::awaitable<void> waitUntil(Timestamp moment) override {
    // The moment is only recorded and has no effect on the wait, so a test compares the requested
    // times and decides itself when they come.
    requested.push_back(moment);
    const auto executor = co_await asio::this_coro::executor;
    asio::steady_timer timer(executor, asio::steady_timer::time_point::max());
    // Points at a timer in this coroutine's frame, so it is cleared as soon as the wait is over.
    // Only one wait is tracked: a second one begun meanwhile would take over the pointer, and
    // fire() would reach just that one.
    pending = &timer;
    co_await timer.async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    pending = nullptr;
  }
  void fire() {
    // Firing while nothing waits does nothing and isn't remembered for the next wait.
    if (pending != nullptr) pending->cancel();
  }
  std::vector<Timestamp> requested;
  asio::steady_timer* pending = nullptr;
};

struct FakeFolderEvents : FolderEvents {
  // Each call replaces the folders and the handler of the one before, and `calls` tells a test
  // whether the list was handed over again.
  void watch(std::vector<WatchedFolder> list, Executor e, Handler h) override {
    folders = std::move(list);
    executor = std::move(e);
    handler = std::move(h);
    ++calls;
  }
  std::vector<WatchedFolder> folders;
  Executor executor;
  Handler handler;
  int calls = 0;
};

struct FakeFrontWindow : FrontWindow {
  asio::awaitable<std::optional<WindowOfApp>> read() override { co_return window; }
  std::optional<WindowOfApp> window;
};

struct FakeAccessibility : AccessibilityPermission {
  asio::awaitable<bool> isGranted() override { co_return granted; }
  asio::awaitable<void> request() override {
    ++requests;
    // Granting here doesn't call `changed`. A test that wants the change heard has to call it
    // itself.
    if (switchesOn) granted = true;
    co_return;
  }
  void onChange(std::function<void()> heard) override { changed = std::move(heard); }
  bool granted = true;
  bool switchesOn = false;  // whether asking switches it on
  int requests = 0;
  std::function<void()> changed;  // the test flips the switch, then calls it
};

struct FakeMediaState : MediaState {
  asio::awaitable<bool> cameraInUse() override {
    ++cameraReads;
    co_return camera;
  }
  // Without `cameraWatchable`, the watcher has to poll.
  bool watchCamera(asio::any_io_executor, std::function<void()> changed) override {
    cameraChanged = std::move(changed);
    // The callback is stored even when the result is `false`. An empty callback also gives
    // `false`, whatever the flag says.
    return cameraWatchable && cameraChanged;
  }
  // Without `soundWatchable`, the watcher has to poll the sound server.
  bool watchSound(asio::any_io_executor, std::function<void()> changed,
                  std::function<void()> lost) override {
    soundChanged = std::move(changed);
    soundLost = std::move(lost);
    return soundWatchable && soundChanged;
  }
  asio::awaitable<bool> microphoneInUse() override {
    // Counting the reads lets a test tell a watcher that polls from one that waits for
    // `soundChanged`.
    ++soundReads;
    co_return microphone;
  }
  asio::awaitable<std::string> outputDeviceName() override { co_return output; }
  asio::awaitable<std::vector<std::string>> soundOutputs() override { co_return outputs; }
  bool camera = false;
  int cameraReads = 0;
  bool cameraWatchable = false;
  std::function<void()> cameraChanged;
  bool soundWatchable = false;
  std::function<void()> soundChanged;
  std::function<void()> soundLost;
  int soundReads = 0;
  bool microphone = false;
  std::string output;
  std::vector<std::string> outputs;
};

// The session's keyboard: the test types keys and clicks buttons.
struct FakeKeyboardInput : KeyboardInput {
  bool listen(asio::any_io_executor executor, std::function<void(InputPress)> handler) override {
    // An unavailable keyboard leaves the earlier handler and the counter as they were.
    if (!available) return false;
    // Counts the changes from not listening to listening: two calls in a row give 1, while a stop
    // between them gives 2. The handler is replaced either way.
    if (!listening) ++listens;
    listening = true;
    executor_ = std::move(executor);
    handler_ = std::move(handler);
    return true;
  }
  void stop() override { listening = false; }
  void press(InputPress press) {
    if (!listening) return;
    asio::post(executor_, [this, press = std::move(press)] {
      // Checked again when the task runs, so a press that was queued before stop() is dropped
      // instead of reaching a listener that has gone. The task uses `this`, so the fake must
      // outlive the work queued on the executor.
      if (listening) handler_(press);
    });
  }
  // Text keys type their keysym's character; named keys type nothing.
  void type(std::string_view text) {
    // One press per character, not per byte, so a letter encoded in several bytes arrives whole.
    for (std::string_view character : text::characters(text)) {
      press(InputPress{.text = std::string(character)});
    }
  }
  void key(InputPress::Key key, bool controlOrSuper = false, std::string text = "") {
    press(InputPress{.key = key, .text = std::move(text), .controlOrSuper = controlOrSuper});
  }
  // A click travels the same path as a key and is told apart by `isButton`, so presses and clicks
  // keep their order.
  void click(unsigned button) {
    InputPress click;
    click.isButton = true;
    click.button = button;
    press(std::move(click));
  }
  bool available = true;
  bool listening = false;
  int listens = 0;

 private:
  asio::any_io_executor executor_;
  std::function<void(InputPress)> handler_;
};

// Key presses: recorded, and each one sent back through the keyboard as the session would.
struct FakeKeyPresses : KeyPresses {
  bool press(const KeyCombo& combo) override {
    // A refused press is neither recorded nor echoed.
    if (!pressable) return false;
    pressed.push_back(combo);
    // The echo tells only code 51 apart, as backspace; other codes arrive as `other`, without
    // text. It passes through the keyboard's own checks, so nothing is heard while that isn't
    // listening. Text given to type() is not echoed.
    if (echo) echo->key(combo.keyCode == 51 ? InputPress::Key::backSpace : InputPress::Key::other);
    return true;
  }
  void type(std::string_view text) override { typed.emplace_back(text); }
  bool pressable = true;
  std::vector<KeyCombo> pressed;
  std::vector<std::string> typed;  // one entry a call
  std::shared_ptr<FakeKeyboardInput> echo;
};

}  // namespace brindlet::testing
