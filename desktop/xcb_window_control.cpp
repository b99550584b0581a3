// Closing and activating other apps' windows with the messages window managers understand,
// and the display's power through DPMS.
#include <xcb/dpms.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "desktop/x11_window_control.h"
#include "xcb_connection.h"

namespace brindlet {

namespace {

// Holds one X connection for its lifetime and finds its targets afresh on each call: close and
// activate start from windowsOf and end in send, while displayOff talks to the DPMS extension
// alone.
class XcbWindowControl final : public X11WindowControl {
 public:
  explicit XcbWindowControl(std::unique_ptr<XcbConnection> x11) : x11_(std::move(x11)) {}

  // Returns true once at least one window was asked to close. That doesn't mean it closed: the
  // application decides, and may first ask about unsaved work. Windows whose WM_PROTOCOLS lacks
  // WM_DELETE_WINDOW are passed over, as they haven't agreed to understand the message.
  bool close(const std::vector<int>& pids) override {
    const xcb_atom_t protocols = x11_->atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = x11_->atom("WM_DELETE_WINDOW");
    bool asked = false;
    for (const xcb_window_t window : windowsOf(pids)) {
      const std::vector<uint32_t> taken = cardinals(window, protocols, XCB_ATOM_ATOM);
      if (std::find(taken.begin(), taken.end(), deleteWindow) == taken.end()) continue;
      // With an empty event mask the server delivers the event to the client that created the
      // destination window, so this goes straight to the application and not through the window
      // manager.
      send(window, window, protocols, {deleteWindow, XCB_CURRENT_TIME}, XCB_EVENT_MASK_NO_EVENT);
      asked = true;
    }
    // xcb_send_event only queues a request, so one sync after the loop serves all the messages.
    x11_->sync();
    return asked;
  }

  // Only the first window found is activated, even when the processes own several. True means the
  // request was sent, not that the window manager granted it.
  bool activate(const std::vector<int>& pids) override {
    const std::vector<xcb_window_t> windows = windowsOf(pids);
    if (windows.empty()) return false;
    // Source 1: a request of an application, which window managers honour like a click.
    send(x11_->root(), windows.front(), x11_->atom("_NET_ACTIVE_WINDOW"), {1, XCB_CURRENT_TIME, XCB_NONE},
         XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    x11_->sync();
    return true;
  }

  bool displayOff() override {
    xcb_connection_t* connection = x11_->get();
    const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(connection, &xcb_dpms_id);
    // The extension data belongs to xcb and must not be freed, unlike the replies below, which
    // xcbOwned holds.
    if (dpms == nullptr || !dpms->present) return false;
    auto capable = xcbOwned(xcb_dpms_capable_reply(connection, xcb_dpms_capable(connection), nullptr));
    if (!capable || !capable->capable) return false;
    // Forcing a level needs DPMS switched on; the display comes back on at the next input.
    if (auto error = xcbOwned(xcb_request_check(connection, xcb_dpms_enable_checked(connection)))) return false;
    // The checked request with xcb_request_check waits for the server's verdict; a null error
    // means the level was accepted.
    auto error = xcbOwned(
        xcb_request_check(connection, xcb_dpms_force_level_checked(connection, XCB_DPMS_DPMS_MODE_OFF)));
    return !error;
  }

 private:
  // The values of a 32-bit property (at most 64 KiB of it).
  std::vector<uint32_t> cardinals(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    // The length is counted in 32-bit units: 16384 * 4 = 65536 bytes.
    auto reply = xcbOwned(xcb_get_property_reply(
        x11_->get(), xcb_get_property(x11_->get(), 0, window, name, type, 0, 16384), nullptr));
    // A missing property comes back with format 0, so it ends here as an empty list. One of
    // another type has no value bytes and gives an empty list too.
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 12 bytes make three values.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
  }

  // The top-level windows the window manager lists, else the root's children, whose process is
  // one of these.
  std::vector<xcb_window_t> windowsOf(const std::vector<int>& pids) {
    std::vector<xcb_window_t> windows = cardinals(x11_->root(), x11_->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (windows.empty()) {
      auto tree = xcbOwned(xcb_query_tree_reply(x11_->get(), xcb_query_tree(x11_->get(), x11_->root()), nullptr));
      if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
      }
    }
    const xcb_atom_t pidAtom = x11_->atom("_NET_WM_PID");
    std::vector<xcb_window_t> owned;
    for (const xcb_window_t window : windows) {
      const int pid = static_cast<int>(x11_->cardinalProperty(window, pidAtom));
      if (pid > 0 && std::find(pids.begin(), pids.end(), pid) != pids.end()) owned.push_back(window);
    }
    return owned;
  }

  void send(xcb_window_t destination, xcb_window_t window, xcb_atom_t type, std::vector<uint32_t> data,
            uint32_t mask) {
    xcb_client_message_event_t message;
    // Zeroing first matters because callers fill fewer than five data words: activate sets three,
    // and the last two must go out as 0.
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 5), message.data.data32);
    xcb_send_event(x11_->get(), 0, destination, mask, reinterpret_cast<const char*>(&message));
  }

  std::unique_ptr<XcbConnection> x11_;
};

}  // namespace

}  // namespace brindlet

// The caller owns the returned object; null means that no connection to the X server could be
// opened.
extern "C" brindlet::X11WindowControl* brindlet_x11_window_control() {
  std::unique_ptr<brindlet::XcbConnection> x11 = brindlet::XcbConnection::open();
  if (!x11) return nullptr;
  return new brindlet::XcbWindowControl(std::move(x11));
}
