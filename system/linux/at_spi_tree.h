#pragma once
// Other apps' element trees through AT-SPI on the accessibility bus, whose address the session
// bus's org.a11y.Bus gives. The accessibility bus is reached on first use, on the calling
// coroutine's executor; every call waits at most 3 s.
#include <memory>
#include <mutex>

#include "bus/bus_client.h"
#include "ports/accessible_tree.h"

namespace brindlet {

class AtSpiTree final : public AccessibleTree {
 public:
  static constexpr std::chrono::milliseconds callTimeout{3000};

  // Without a session bus (null) every app shows nothing.
  explicit AtSpiTree(std::shared_ptr<BusClient> sessionBus) : session_(std::move(sessionBus)) {}

  asio::awaitable<std::vector<AccessibleApp>> applications() override;
  asio::awaitable<std::vector<AccessibleElement>> children(AccessibleElement element) override;
  asio::awaitable<std::optional<AccessibleRole>> role(AccessibleElement element) override;
  asio::awaitable<std::optional<AccessibleStates>> states(AccessibleElement element) override;
  asio::awaitable<AccessibleLabels> labels(AccessibleElement element) override;
  asio::awaitable<std::optional<std::string>> text(AccessibleElement element) override;
  asio::awaitable<bool> press(AccessibleElement element) override;

  // The role a number of AT-SPI's role enumeration stands for here.
  static AccessibleRole roleOf(std::int64_t atSpiRole);

 private:
  // The accessibility bus; throws BrindletError when it can't be reached.
  asio::awaitable<std::shared_ptr<BusClient>> bus();
  // A method's reply on the accessibility bus; nothing when the call fails.
  asio::awaitable<std::optional<BusValue::List>> ask(const AccessibleElement& element, const char* interface,
                                                      const char* member, BusClient::Append append = {});
  asio::awaitable<std::string> stringProperty(const AccessibleElement& element, const char* name);

  std::shared_ptr<BusClient> session_;
  std::mutex mutex_;
  std::shared_ptr<BusClient> accessibilityBus_;
};

}  // namespace brindlet
