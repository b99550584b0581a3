#include "xcb_connection.h"

#include <algorithm>
#include <string>

namespace brindlet {

std::unique_ptr<XcbConnection> XcbConnection::open() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::unique_ptr<XcbConnection>(new XcbConnection(connection, screens.data->root, screenNumber));
}

XcbConnection::~XcbConnection() { xcb_disconnect(connection_); }

xcb_atom_t XcbConnection::atom(std::string_view name) {
  if (const auto known = atoms_.find(name); known != atoms_.end()) return known->second;
  auto reply = xcbOwned(xcb_intern_atom_reply(
      connection_,
      xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
  if (!reply) return XCB_ATOM_NONE;
  atoms_.emplace(std::string(name), reply->atom);
  return reply->atom;
}

bool XcbConnection::sync() {
  return xcbOwned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)) !=
         nullptr;
}

namespace {

XcbOwned<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window,
                                            xcb_atom_t name, xcb_atom_t type) {
  // At most 64 KiB of a property: window titles and classes are far shorter.
  return xcbOwned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, name, type, 0, 16384), nullptr));
}

}  // namespace

xcb_window_t XcbConnection::windowProperty(xcb_window_t window, xcb_atom_t name) {
  // Of any type: window managers write WINDOW, but tools may write CARDINAL.
  auto reply = property(connection_, window, name, XCB_ATOM_ANY);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
    return XCB_NONE;
  }
  return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

uint32_t XcbConnection::cardinalProperty(xcb_window_t window, xcb_atom_t name) {
  auto reply = property(connection_, window, name, XCB_ATOM_CARDINAL);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
  return *static_cast<uint32_t*>(xcb_get_property_value(reply.get()));
}

bool XcbConnection::atomListHolds(xcb_window_t window, xcb_atom_t name, xcb_atom_t wanted) {
  auto reply = property(connection_, window, name, XCB_ATOM_ATOM);
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, atoms + count, wanted) != atoms + count;
}

std::string XcbConnection::textProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
  auto reply = property(connection_, window, name, type);
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

xcb_window_t XcbConnection::activeWindow() {
  xcb_window_t active = windowProperty(root_, atom("_NET_ACTIVE_WINDOW"));
  // A window manager may leave the property naming a window that has gone (openbox, when the
  // app in front is killed); the focus says where the keyboard went.
  if (active != XCB_NONE && !exists(active)) active = XCB_NONE;
  const xcb_window_t window = active != XCB_NONE ? active : focusedTopLevel();
  return window == root_ ? XCB_NONE : window;
}

bool XcbConnection::exists(xcb_window_t window) {
  return xcbOwned(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window),
                                                  nullptr)) != nullptr;
}

xcb_window_t XcbConnection::focusedTopLevel() {
  auto focus =
      xcbOwned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  if (!focus) return XCB_NONE;
  xcb_window_t window = focus->focus;
  // A window's ancestors are few; the bound only guards against a server gone wrong.
  for (int depth = 0; depth < 64; ++depth) {
    if (window == XCB_NONE || window == root_ || window == XCB_INPUT_FOCUS_POINTER_ROOT) break;
    auto tree =
        xcbOwned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree) break;
    if (tree->parent == root_) return window;
    window = tree->parent;
  }
  return XCB_NONE;
}

}  // namespace brindlet
