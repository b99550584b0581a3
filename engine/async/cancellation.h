#pragma once
// Cooperative cancellation, passed down explicitly: a source cancels, its tokens observe.
// Sources and tokens are cheap to copy (copies share one state) and safe to use from any
// thread. A source made from a parent token is cancelled together with that parent; a source
// made without one is cancelled only by itself.
#include <functional>
#include <memory>

namespace brindlet {

namespace detail {
struct CancellationNode;
}

// Keeps a cancellation callback registered; destroying it removes the callback (waiting for
// it to finish when it is running on another thread at that moment).
class CancellationRegistration {
 public:
  CancellationRegistration();
  CancellationRegistration(CancellationRegistration&&) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&&) noexcept;
  ~CancellationRegistration();

 private:
  friend class CancellationToken;
  struct Callback;
  std::shared_ptr<const detail::CancellationNode> node_;
  std::unique_ptr<Callback> callback_;
};

class CancellationToken {
 public:
  // A token that is never cancelled.
  CancellationToken() = default;

  bool isCancelled() const noexcept;
  // Throws CancelledError when cancelled.
  void checkCancelled() const;
  // Calls `callback` once when the token is cancelled, on the thread that cancels it; at once,
  // on this thread, when it already is. The callback must be quick and must not throw: it
  // typically posts work to the executor that owns the operation it interrupts.
  [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<const detail::CancellationNode> node);
  std::shared_ptr<const detail::CancellationNode> node_;
};

class CancellationSource {
 public:
  // Independent: cancelled only through cancel().
  CancellationSource();
  // Linked: also cancelled when `parent` is (at once when it already is).
  explicit CancellationSource(const CancellationToken& parent);

  CancellationToken token() const;
  void cancel() const;
  bool isCancelled() const noexcept;

 private:
  std::shared_ptr<detail::CancellationNode> node_;
};

}  // namespace brindlet
