#pragma once
// The session bus as this program uses it. Every message between the command line, plugin
// apps and the running application travels as one signal, org.brindlet.Bus.Posted(s name,
// s object) on /org/brindlet/Bus: the message's name and its text. Receivers pick messages by
// name. Whether an app runs is whether it owns its well-known name.
//
// Backends: SessionBus (sd-bus, session_bus.h) and FakeBus (in-process, fake_bus.h). All
// members may be called from any thread; handlers run on the executor handed in with them
// (the owner's strand), never on the caller's stack.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace brindlet {

// Keeps an observation alive. Dropping it (or reset()) stops the deliveries: once it was
// dropped on the handler's executor, its handler is not called again.
class BusSubscription {
 public:
  BusSubscription() = default;
  explicit BusSubscription(std::function<void()> stop) : stop_(std::move(stop)) {}
  BusSubscription(BusSubscription&& other) noexcept : stop_(std::exchange(other.stop_, {})) {}
  BusSubscription& operator=(BusSubscription&& other) noexcept {
    if (this != &other) {
      reset();
      stop_ = std::exchange(other.stop_, {});
    }
    return *this;
  }
  ~BusSubscription() { reset(); }

  void reset() {
    if (stop_) std::exchange(stop_, {})();
  }

 private:
  std::function<void()> stop_;
};

class Bus {
 public:
  static constexpr std::string_view objectPath = "/org/brindlet/Bus";
  static constexpr std::string_view interfaceName = "org.brindlet.Bus";
  static constexpr std::string_view signalName = "Posted";

  using Executor = asio::any_io_executor;
  using PostedHandler = std::function<void(std::string object)>;
  using OwnerHandler = std::function<void(bool hasOwner)>;

  virtual ~Bus() = default;

  // Sends Posted(name, object) to whoever observes `name`, this connection included. Returns
  // at once; posts from one thread leave in their order. A failure shows in flush().
  virtual void post(std::string name, std::string object) = 0;

  // Calls handler(object) on `executor` for every Posted signal named `name`.
  [[nodiscard]] virtual BusSubscription observe(std::string name, Executor executor,
                                                PostedHandler handler) = 0;

  // Whether some connection owns the well-known name now. Throws BrindletError when the bus
  // can't answer.
  virtual asio::awaitable<bool> nameHasOwner(std::string name) = 0;

  // Calls handler(hasOwner) on `executor` whenever the well-known name gains or loses its
  // owner (a hand-over from one owner to another counts as gaining).
  [[nodiscard]] virtual BusSubscription observeOwner(std::string name, Executor executor,
                                                     OwnerHandler handler) = 0;

  // Completes once everything posted before has left this process: one-shot commands await
  // it before they exit, or their last message may be lost. Throws BrindletError when a post
  // failed or the connection is gone.
  virtual asio::awaitable<void> flush() = 0;
};

}  // namespace brindlet
