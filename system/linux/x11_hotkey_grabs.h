#pragma once
// Global shortcuts on X11: grabs on the root window through the desktop module, opened the
// first time a shortcut is grabbed. Without an X11 display every grab is refused.
//
// grab() and ungrabAll() run on the owner's thread while presses are read on the watching
// executor: the connection is shared between them under a mutex. Held by std::shared_ptr: what
// runs on the watching executor holds the object weakly and does nothing once it is gone.
#include <memory>
#include <mutex>

#include "desktop/x11_hotkeys.h"
#include "linux/readable_watch.h"
#include "linux/xwayland_notice.h"
#include "ports/hotkey_grabs.h"

namespace brindlet {

class X11HotkeyGrabs final : public HotkeyGrabs,
                             public std::enable_shared_from_this<X11HotkeyGrabs> {
 public:
  // `tell` hears, once, that in a Wayland session the grabs reach only X11 windows.
  explicit X11HotkeyGrabs(XwaylandNotice::Tell tell = {}) : notice_(X11Feature::shortcuts, std::move(tell)) {}

  bool available() override;
  bool grab(unsigned number, const Hotkey& hotkey) override;
  void ungrabAll() override;
  void watch(asio::any_io_executor executor, std::function<void(unsigned)> pressed) override;

 private:
  X11Hotkeys* hotkeys();  // under the mutex
  void startWatching();   // under the mutex
  void readPresses();

  XwaylandNotice notice_;
  std::mutex mutex_;
  bool opened_ = false;
  std::unique_ptr<X11Hotkeys> x11_;
  asio::any_io_executor executor_;
  std::function<void(unsigned)> pressed_;
  std::shared_ptr<ReadableWatch> events_;  // the grab connection, once someone watches
};

}  // namespace brindlet
