#pragma once
// Global shortcuts through the desktop portal's org.freedesktop.portal.GlobalShortcuts, where
// a Wayland desktop offers it: the grabbed combinations are bound together in one portal
// session (CreateSession, then BindShortcuts, each answered by a Request's Response), and the
// portal's Activated signal for that session is a press. The desktop may ask the person to
// confirm or change the combinations, so a grab is only a wish: grab() refuses only what the
// portal can't be asked for, and the binding follows a moment later.
//
// grab() and ungrabAll() run on the owner's thread; the portal is spoken to on the bus
// executor given at creation, and presses arrive on the watching executor. The wishes are
// shared under a mutex.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "bus/bus_client.h"
#include "ports/hotkey_grabs.h"

namespace brindlet {

class PortalHotkeyGrabs final : public HotkeyGrabs,
                                public std::enable_shared_from_this<PortalHotkeyGrabs> {
 public:
  // Whether the session's portal serves global shortcuts: its interface has a version.
  static asio::awaitable<bool> isServed(std::shared_ptr<BusClient> session);

  static std::shared_ptr<PortalHotkeyGrabs> create(std::shared_ptr<BusClient> session,
                                                   asio::any_io_executor busExecutor);

  bool available() override { return true; }
  bool grab(unsigned number, const Hotkey& hotkey) override;
  void ungrabAll() override;
  void watch(asio::any_io_executor executor, std::function<void(unsigned)> pressed) override;

  // The combination as the portal's shortcuts are written ("CTRL+ALT+space": Command is CTRL,
  // Control is LOGO, Option is ALT); nothing for a key the keyboard table doesn't name.
  static std::optional<std::string> trigger(const Hotkey& hotkey);

 private:
  struct Wish {
    std::string trigger;
    std::string description;
    friend bool operator==(const Wish&, const Wish&) = default;
  };

  PortalHotkeyGrabs(std::shared_ptr<BusClient> session, asio::any_io_executor busExecutor);
  void bindSoon();  // under the mutex
  static asio::awaitable<void> bindWishes(std::shared_ptr<PortalHotkeyGrabs> self);
  asio::awaitable<std::optional<BusValue::Dict>> request(std::string member,
                                                         BusClient::Append append);
  asio::awaitable<void> closeSession();
  asio::awaitable<void> openSession(std::map<unsigned, Wish> wishes);
  void activated(const BusValue::List& arguments);

  std::shared_ptr<BusClient> bus_;
  asio::any_io_executor busExecutor_;
  BusSubscription activations_;
  unsigned requests_ = 0;  // for each request's token; on the bus executor

  std::mutex mutex_;
  std::map<unsigned, Wish> wishes_;
  bool changed_ = false;
  bool binding_ = false;
  std::string session_;  // the bound session's path; empty before
  asio::any_io_executor pressExecutor_;
  std::function<void(unsigned)> pressed_;
};

}  // namespace brindlet
