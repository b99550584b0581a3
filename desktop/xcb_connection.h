#pragma once
// A connection to the X11 display named by $DISPLAY, with the property readings the module's
// features share. One thread at a time.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace brindlet {

// A reply or event from xcb, freed with free().
template <class Reply>
using XcbOwned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XcbOwned<Reply> xcbOwned(Reply* reply) {
  return XcbOwned<Reply>(reply, &std::free);
}

class XcbConnection {
 public:
  // Nothing when the display can't be reached.
  static std::unique_ptr<XcbConnection> open();
  ~XcbConnection();
  XcbConnection(const XcbConnection&) = delete;
  XcbConnection& operator=(const XcbConnection&) = delete;

  xcb_connection_t* get() const { return connection_; }
  xcb_window_t root() const { return root_; }
  // The number of the screen $DISPLAY names (0 in "host:0").
  int screenNumber() const { return screenNumber_; }

  // The atom of that name, made when the server has none yet; asked once per connection.
  xcb_atom_t atom(std::string_view name);

  // A round trip: the server has handled every request sent before it returns. Requests left
  // unread when a client disconnects may be dropped, so a change asked of the server is waited
  // for; false when the connection is lost.
  bool sync();

  // The first value of a WINDOW or CARDINAL property; XCB_NONE or 0 when it is missing.
  xcb_window_t windowProperty(xcb_window_t window, xcb_atom_t name);
  uint32_t cardinalProperty(xcb_window_t window, xcb_atom_t name);
  // Whether an ATOM list property holds that atom.
  bool atomListHolds(xcb_window_t window, xcb_atom_t name, xcb_atom_t wanted);
  // The bytes of a property of that type (XCB_ATOM_ANY for any); empty when it is missing.
  std::string textProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

  // The root's _NET_ACTIVE_WINDOW while that window exists, else the top-level window (a child
  // of the root) that holds the input focus; XCB_NONE when neither names a window.
  xcb_window_t activeWindow();

 private:
  XcbConnection(xcb_connection_t* connection, xcb_window_t root, int screenNumber)
      : connection_(connection), root_(root), screenNumber_(screenNumber) {}
  xcb_window_t focusedTopLevel();
  bool exists(xcb_window_t window);

  xcb_connection_t* connection_;
  xcb_window_t root_;
  int screenNumber_;
  std::map<std::string, xcb_atom_t, std::less<>> atoms_;
};

}  // namespace brindlet
