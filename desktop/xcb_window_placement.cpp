// Moving other apps' windows: the app's top-level window by _NET_WM_PID, the monitors from
// RandR cut to the window manager's work area, and _NET_MOVERESIZE_WINDOW (or ConfigureWindow
// when no window manager runs).
#include <xcb/randr.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "desktop/window_placement.h"
#include "xcb_connection.h"

namespace brindlet {

namespace {

using Frame = WindowPlacement::Frame;

// The 32-bit values of a property of that type (XCB_ATOM_ANY for any); empty when it is missing.
std::vector<uint32_t> cardinals(XcbConnection& x11, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
  // The reply reports format 0 for a missing property, and the check for 32 also keeps 8-bit and
  // 16-bit data from being read as 32-bit values.
  auto reply = xcbOwned(xcb_get_property_reply(
      x11.get(), xcb_get_property(x11.get(), 0, window, name, type, 0, 16384), nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The part of `area` inside `bounds`; `area` itself when they don't meet.
Frame cut(const Frame& area, const Frame& bounds) {
  // Works on edges rather than sizes. An area {0, 0, 1920, 1080} within bounds {0, 32, 3840, 1048}
  // has the edges 0, 32, 1920 and 1080, which gives {0, 32, 1920, 1048}.
  const int left = std::max(area.x, bounds.x);
  const int top = std::max(area.y, bounds.y);
  const int right = std::min(area.x + area.width, bounds.x + bounds.width);
  const int bottom = std::min(area.y + area.height, bounds.y + bounds.height);
  // Rectangles that merely touch count as not meeting, so an intersection of zero or negative size
  // is never returned.
  if (right <= left || bottom <= top) return area;
  return {left, top, right - left, bottom - top};
}

// Frames going in and out are outer frames in root coordinates: describe adds the window manager's
// borders to what the server reports, and place takes them off again. Both must use the same
// extents, or a window would grow or shrink each time its own frame is put back.
class XcbWindowPlacement final : public WindowPlacement {
 public:
  explicit XcbWindowPlacement(std::unique_ptr<XcbConnection> x11) : x11_(std::move(x11)) {}

  // The active window wins when it belongs to one of the processes, so an application with several
  // windows yields the one in use. Otherwise the first match in topLevels is taken. If describe
  // fails for the chosen window, the result is empty and no other window is tried.
  std::optional<Window> windowOf(const std::vector<int>& pids) override {
    const auto belongs = [&](xcb_window_t window) {
      const auto pid = static_cast<int>(x11_->cardinalProperty(window, x11_->atom("_NET_WM_PID")));
      // A pid of 0 never matches, even if the caller's list holds one.
      return pid != 0 && std::find(pids.begin(), pids.end(), pid) != pids.end();
    };
    const xcb_window_t active = x11_->activeWindow();
    if (active != XCB_NONE && belongs(active)) return describe(active);
    for (xcb_window_t window : topLevels()) {
      if (belongs(window)) return describe(window);
    }
    return std::nullopt;
  }

  // Falls back step by step: RandR's monitors, then the whole root window as one area, then an
  // empty list if even the root's geometry can't be read. The work area is applied last, to
  // whichever of these was found.
  std::vector<Frame> screenAreas() override {
    std::vector<Frame> areas;
    // Asking an extension the server lacks would close the connection.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(x11_->get(), &xcb_randr_id);
    // The final argument of 1 asks for active monitors only. Both branches produce the same owning
    // type, so a server without RandR simply leaves monitors null.
    auto monitors = randr != nullptr && randr->present
                        ? xcbOwned(xcb_randr_get_monitors_reply(
                              x11_->get(), xcb_randr_get_monitors(x11_->get(), x11_->root(), 1), nullptr))
                        : xcbOwned<xcb_randr_get_monitors_reply_t>(nullptr);
    if (monitors) {
      for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem > 0;
           xcb_randr_monitor_info_next(&it)) {
        areas.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
      }
    }
    if (areas.empty()) {
      auto root = xcbOwned(xcb_get_geometry_reply(x11_->get(), xcb_get_geometry(x11_->get(), x11_->root()), nullptr));
      if (root) areas.push_back({0, 0, root->width, root->height});
    }
    const std::vector<uint32_t> workAreas =
        cardinals(*x11_, x11_->root(), x11_->atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    const std::size_t desktop = x11_->cardinalProperty(x11_->root(), x11_->atom("_NET_CURRENT_DESKTOP"));
    // The property holds four values per desktop. For desktop 2 the list needs at least 12 values
    // and the rectangle starts at index 8; a shorter or missing list leaves the areas uncut.
    if (workAreas.size() >= (desktop + 1) * 4) {
      const uint32_t* work = &workAreas[desktop * 4];
      const Frame bounds{static_cast<int>(work[0]), static_cast<int>(work[1]), static_cast<int>(work[2]),
                         static_cast<int>(work[3])};
      // One work rectangle covers the whole desktop across its monitors, so each monitor is cut by
      // it separately.
      for (Frame& area : areas) area = cut(area, bounds);
    }
    return areas;
  }

  // Takes the outer frame wanted and sends the client's size, by way of the window manager if
  // there is one. Nothing reports back whether the window manager followed the request.
  void place(std::uint32_t window, const Frame& frame) override {
    const Extents extents = frameExtents(window);
    // A frame 1000 wide with borders of 4 and 4 leaves 992 for the window; 700 high with 30 above
    // and 4 below leaves 666. The minimum of 1 is there because X refuses a window of zero width
    // or height.
    const int width = std::max(1, frame.width - extents.left - extents.right);
    const int height = std::max(1, frame.height - extents.top - extents.bottom);
    if (hasWindowManager()) {
      // North-west gravity: x and y are the outer frame's top left; the size is the window's.
      constexpr uint32_t northWest = 1;
      // Bits 8 to 11 say that x, y, width and height are all given, and bits 12 to 15 hold the
      // source of the request. Together with the gravity the word is 0x2F01.
      constexpr uint32_t allFour = (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11);
      constexpr uint32_t fromAPager = 2u << 12;
      xcb_client_message_event_t message{};
      message.response_type = XCB_CLIENT_MESSAGE;
      message.format = 32;
      message.window = window;
      message.type = x11_->atom("_NET_MOVERESIZE_WINDOW");
      message.data.data32[0] = northWest | allFour | fromAPager;
      // Positions may be negative, as for a monitor left of the origin. The cast keeps the two's
      // complement bits, so -1920 travels as 4294965376 and is read back as a signed number.
      message.data.data32[1] = static_cast<uint32_t>(frame.x);
      message.data.data32[2] = static_cast<uint32_t>(frame.y);
      message.data.data32[3] = static_cast<uint32_t>(width);
      message.data.data32[4] = static_cast<uint32_t>(height);
      xcb_send_event(x11_->get(), 0, x11_->root(),
                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&message));
    } else {
      // ConfigureWindow reads its values in the order of the mask bits, from lowest to highest, so
      // x, y, width, height must stay in this order.
      const uint32_t values[] = {static_cast<uint32_t>(frame.x), static_cast<uint32_t>(frame.y),
                                 static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
      xcb_configure_window(x11_->get(), window,
                           XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                               XCB_CONFIG_WINDOW_HEIGHT,
                           values);
    }
    x11_->sync();
  }

 private:
  // The members stand in the order of _NET_FRAME_EXTENTS (left, right, top, bottom), which
  // frameExtents relies on when it fills them by position.
  struct Extents {
    int left = 0, right = 0, top = 0, bottom = 0;
  };

  // A window manager that follows EWMH sets this root property to a window of its own; without it,
  // place configures the window directly.
  bool hasWindowManager() {
    return x11_->windowProperty(x11_->root(), x11_->atom("_NET_SUPPORTING_WM_CHECK")) != XCB_NONE;
  }

  // The windows the window manager manages, else the root's mapped children that aren't
  // popups, bottom to top.
  std::vector<xcb_window_t> topLevels() {
    std::vector<uint32_t> managed = cardinals(*x11_, x11_->root(), x11_->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!managed.empty()) return {managed.begin(), managed.end()};
    std::vector<xcb_window_t> windows;
    auto tree = xcbOwned(xcb_query_tree_reply(x11_->get(), xcb_query_tree(x11_->get(), x11_->root()), nullptr));
    if (!tree) return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      auto attributes = xcbOwned(xcb_get_window_attributes_reply(
          x11_->get(), xcb_get_window_attributes(x11_->get(), children[i]), nullptr));
      // A child destroyed since the tree was read has no attributes reply and is skipped.
      // Override-redirect marks menus, tooltips and the like, which aren't an application's main
      // window.
      if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect) {
        windows.push_back(children[i]);
      }
    }
    return windows;
  }

  Extents frameExtents(xcb_window_t window) {
    const std::vector<uint32_t> values =
        cardinals(*x11_, window, x11_->atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    // Without usable extents all four borders are 0, and the outer frame equals the window itself.
    if (values.size() < 4) return {};
    return {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
            static_cast<int>(values[3])};
  }

  // WM_NORMAL_HINTS: flags, then x, y, width, height, then the smallest and the largest size.
  bool hasFixedSize(xcb_window_t window) {
    constexpr uint32_t smallestGiven = 1u << 4;
    constexpr uint32_t largestGiven = 1u << 5;
    const std::vector<uint32_t> hints = cardinals(*x11_, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    // Indexes 5 and 6 are the smallest width and height, 7 and 8 the largest. Both flags must be
    // set, since the fields mean nothing otherwise. Smallest 400 x 300 with largest 400 x 300 is
    // fixed; with largest 800 x 300 it is not.
    if (hints.size() < 9 || (hints[0] & (smallestGiven | largestGiven)) != (smallestGiven | largestGiven)) {
      return false;
    }
    return hints[5] == hints[7] && hints[6] == hints[8];
  }

  std::optional<Window> describe(xcb_window_t window) {
    auto geometry = xcbOwned(xcb_get_geometry_reply(x11_->get(), xcb_get_geometry(x11_->get(), window), nullptr));
    // The geometry's own x and y are relative to the parent, which is often a frame added by the
    // window manager, so the window's corner is translated to root coordinates instead.
    auto origin = xcbOwned(xcb_translate_coordinates_reply(
        x11_->get(), xcb_translate_coordinates(x11_->get(), window, x11_->root(), 0, 0), nullptr));
    if (!geometry || !origin) return std::nullopt;
    const Extents extents = frameExtents(window);
    // With the corner at (104, 130), a size of 992 x 666 and borders of 4 left, 4 right, 30 top
    // and 4 bottom, the frame is {100, 100, 1000, 700}.
    return Window{.id = window,
                  .frame = {origin->dst_x - extents.left, origin->dst_y - extents.top,
                            geometry->width + extents.left + extents.right,
                            geometry->height + extents.top + extents.bottom},
                  .fixedSize = hasFixedSize(window)};
  }

  std::unique_ptr<XcbConnection> x11_;
};

}  // namespace

}  // namespace brindlet

// Null means that no X connection could be opened; otherwise the caller owns the object.
extern "C" brindlet::WindowPlacement* brindlet_window_placement() {
  std::unique_ptr<brindlet::XcbConnection> x11 = brindlet::XcbConnection::open();
  if (!x11) return nullptr;
  return new brindlet::XcbWindowPlacement(std::move(x11));
}
