// The monitors' X11 session: the active window from the root's properties, the monitors from
// RandR and the time since the last input from the screen saver extension.
#include <xcb/randr.h>
#include <xcb/screensaver.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/x11_session.h"
#include "xcb_connection.h"

namespace brindlet {

namespace {

// WM_CLASS holds the instance name and the class name, each ended by a zero byte.
std::string classPart(const std::string& wmClass) {
  const std::size_t end = wmClass.find('\0');
  if (end == std::string::npos) return {};
  const std::size_t classEnd = wmClass.find('\0', end + 1);
  return wmClass.substr(end + 1, classEnd == std::string::npos ? classEnd : classEnd - end - 1);
}

std::string instancePart(const std::string& wmClass) { return wmClass.substr(0, wmClass.find('\0')); }

class XcbSession final : public X11Session {
 public:
  explicit XcbSession(std::unique_ptr<XcbConnection> x11) : x11_(std::move(x11)) {
    xcb_connection_t* connection = x11_->get();
    activeWindowAtom_ = x11_->atom("_NET_ACTIVE_WINDOW");
    clientListAtom_ = x11_->atom("_NET_CLIENT_LIST");
    titleAtom_ = x11_->atom("_NET_WM_NAME");
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, x11_->root(), XCB_CW_EVENT_MASK, &events);
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (randr != nullptr && randr->present) {
      randrEvents_ = randr->first_event;
      hasRandr_ = true;
      xcb_randr_select_input(connection, x11_->root(),
                             XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                                 XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                                 XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE);
    }
    const xcb_query_extension_reply_t* saver =
        xcb_get_extension_data(connection, &xcb_screensaver_id);
    hasScreenSaver_ = saver != nullptr && saver->present;
    xcb_flush(connection);
  }

  int fd() const override { return xcb_get_file_descriptor(x11_->get()); }

  bool hasInputExtension() override {
    static constexpr char name[] = "XInputExtension";
    auto reply = xcbOwned(xcb_query_extension_reply(
        x11_->get(), xcb_query_extension(x11_->get(), sizeof name - 1, name), nullptr));
    return reply && reply->present;
  }

  Changes takeChanges() override {
    Changes changes;
    while (auto event = xcbOwned(xcb_poll_for_event(x11_->get()))) {
      const uint8_t type = event->response_type & 0x7f;
      if (type == XCB_PROPERTY_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (notify->window == x11_->root() && notify->atom == activeWindowAtom_) {
          changes.activeWindow = true;
        } else if (notify->window == x11_->root() && notify->atom == clientListAtom_) {
          changes.clientList = true;
        } else if (notify->window == titled_ && notify->window != XCB_NONE &&
                   (notify->atom == titleAtom_ || notify->atom == XCB_ATOM_WM_NAME)) {
          changes.windowTitle = true;
        }
      } else if (type == XCB_FOCUS_OUT) {
        // Without a window manager the focus moves with no property changing.
        if (reinterpret_cast<const xcb_focus_out_event_t*>(event.get())->event == titled_) changes.activeWindow = true;
      } else if (hasRandr_ && (type == randrEvents_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                               type == randrEvents_ + XCB_RANDR_NOTIFY)) {
        changes.monitors = true;
      }
    }
    return changes;
  }

  std::optional<X11Window> activeWindow() override {
    const xcb_window_t window = x11_->activeWindow();
    if (window != titled_) watchTitleOf(window);
    if (window == XCB_NONE) return std::nullopt;
    X11Window result = identity(window, windowManagers());
    result.title = x11_->textProperty(window, titleAtom_, x11_->atom("UTF8_STRING"));
    if (result.title.empty()) result.title = x11_->textProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
    return result;
  }

  std::vector<X11Window> clientWindows() override {
    auto reply = xcbOwned(xcb_get_property_reply(
        x11_->get(), xcb_get_property(x11_->get(), 0, x11_->root(), clientListAtom_, XCB_ATOM_WINDOW, 0, 4096),
        nullptr));
    std::vector<X11Window> windows;
    if (!reply || reply->format != 32) return windows;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    const xcb_window_t own = windowManagers();
    for (int i = 0; i < count; ++i) windows.push_back(identity(ids[i], own));
    return windows;
  }

  int monitorCount() override {
    if (!hasRandr_) return 1;
    auto reply = xcbOwned(xcb_randr_get_monitors_reply(
        x11_->get(), xcb_randr_get_monitors(x11_->get(), x11_->root(), 1), nullptr));
    return reply ? reply->nMonitors : 1;
  }

  bool hasTrayManager() override {
    const xcb_atom_t selection = x11_->atom("_NET_SYSTEM_TRAY_S" + std::to_string(x11_->screenNumber()));
    auto reply = xcbOwned(xcb_get_selection_owner_reply(x11_->get(), xcb_get_selection_owner(x11_->get(), selection),
                                                        nullptr));
    return reply && reply->owner != XCB_NONE;
  }

  std::optional<double> idleSeconds() override {
    if (!hasScreenSaver_) return std::nullopt;
    auto reply = xcbOwned(xcb_screensaver_query_info_reply(
        x11_->get(), xcb_screensaver_query_info(x11_->get(), x11_->root()), nullptr));
    if (!reply) return std::nullopt;
    return reply->ms_since_user_input / 1000.0;
  }

 private:
  // The process and class of a window, and whether it is the desktop's own: `windowManagers` is
  // the window manager's.
  X11Window identity(xcb_window_t window, xcb_window_t windowManagers) {
    X11Window result;
    result.pid = static_cast<int>(x11_->cardinalProperty(window, x11_->atom("_NET_WM_PID")));
    const std::string wmClass = x11_->textProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    result.appClass = classPart(wmClass);
    result.instance = instancePart(wmClass);
    result.desktop = (windowManagers != XCB_NONE && window == windowManagers) ||
                     x11_->atomListHolds(window, x11_->atom("_NET_WM_WINDOW_TYPE"),
                                         x11_->atom("_NET_WM_WINDOW_TYPE_DESKTOP"));
    return result;
  }

  // The window the window manager names as its own on the root (_NET_SUPPORTING_WM_CHECK);
  // XCB_NONE without one.
  xcb_window_t windowManagers() { return x11_->windowProperty(x11_->root(), x11_->atom("_NET_SUPPORTING_WM_CHECK")); }

  // Property changes of that window, and its losing the focus, from now on in place of the last
  // one's.
  void watchTitleOf(xcb_window_t window) {
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    const uint32_t properties = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;
    if (titled_ != XCB_NONE && titled_ != x11_->root()) {
      xcb_change_window_attributes(x11_->get(), titled_, XCB_CW_EVENT_MASK, &none);
    }
    titled_ = window;
    if (window != XCB_NONE && window != x11_->root()) {
      xcb_change_window_attributes(x11_->get(), window, XCB_CW_EVENT_MASK, &properties);
    }
    xcb_flush(x11_->get());
  }

  std::unique_ptr<XcbConnection> x11_;
  xcb_window_t titled_ = XCB_NONE;
  xcb_atom_t activeWindowAtom_ = XCB_ATOM_NONE;
  xcb_atom_t clientListAtom_ = XCB_ATOM_NONE;
  xcb_atom_t titleAtom_ = XCB_ATOM_NONE;
  uint8_t randrEvents_ = 0;
  bool hasRandr_ = false;
  bool hasScreenSaver_ = false;
};

}  // namespace

}  // namespace brindlet

extern "C" brindlet::X11Session* brindlet_x11_session() {
  std::unique_ptr<brindlet::XcbConnection> x11 = brindlet::XcbConnection::open();
  if (!x11) return nullptr;
  return new brindlet::XcbSession(std::move(x11));
}
