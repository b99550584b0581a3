#pragma once
// Acting on other apps' user interfaces through the desktop's accessibility service: checking,
// and once asking for, the permission; finding the app a step means and its front window;
// walking a window's elements; choosing a menu item by its path; pressing a button by its name;
// reading a window's title and text; and moving a window to a screen layout. Every failure is a
// BrindletError with a sentence for the person.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builtins/helpers/window_layout.h"
#include "desktop/window_placement.h"
#include "model/value.h"
#include "ports/accessibility_permission.h"
#include "ports/accessible_tree.h"
#include "ports/front_window.h"
#include "ports/running_apps.h"

namespace brindlet {

class Accessibility {
 public:
  // The accessibility service as one operation uses it.
  struct Session {
    std::shared_ptr<AccessibilityPermission> permission;
    std::shared_ptr<AccessibleTree> tree;
  };
  struct Services {
    // Opens a session for one operation, its connections on that executor.
    std::function<Session(asio::any_io_executor)> open{};
    std::shared_ptr<RunningApps> apps{};
    std::shared_ptr<FrontWindow> frontWindow{};
    // Placement on the display, opened for each move; nothing without X11.
    std::function<std::unique_ptr<WindowPlacement>()> openPlacement{};
  };

  // The app a step means.
  struct App {
    std::string name;       // empty when it has none
    std::string bundleID;   // its desktop entry id; empty when unknown
    std::vector<int> processes;
  };

  // Elements looked at when searching a window for a button, text or the menu bar.
  static constexpr std::size_t elementLimit = 4000;
  // Titles listed when a menu item is missing.
  static constexpr std::size_t listedTitles = 12;
  // Reading a window stops once more characters than this were collected.
  static constexpr std::size_t textLimit = 8000;

  explicit Accessibility(Services services) : services_(std::move(services)) {}

  // Returns when accessibility is on. Otherwise switches it on, the first time in the life of
  // this object only, and returns when that worked; throws otherwise.
  asio::awaitable<void> requireAccess();
  // The app with that desktop id, else the first with that name in any letter case; the app in
  // front for empty text (spaces and tabs around it don't count).
  asio::awaitable<App> findApp(std::string text);

  asio::awaitable<void> chooseMenuItem(std::string app, std::string path);
  asio::awaitable<void> pressButton(std::string app, std::string title);
  // "app", "bundleID", "title" and "text".
  asio::awaitable<Value::Dict> readWindow(std::string app);
  asio::awaitable<void> moveWindow(std::string app, WindowLayout layout);

 private:
  struct Target {
    App app;
    AccessibleElement element;
  };

  asio::awaitable<Session> opened();
  asio::awaitable<void> requireAccess(AccessibilityPermission* permission);
  // The app and its application element.
  asio::awaitable<Target> target(AccessibleTree& tree, std::string text);
  // The app's child that is active, else its first frame, window or dialog.
  static asio::awaitable<AccessibleElement> frontWindow(AccessibleTree& tree, AccessibleElement app,
                                                        std::string name);

  Services services_;
  std::atomic<bool> prompted_ = false;
  std::atomic<bool> switchedOn_ = false;  // by the step running now, whose target may be slow to show
};

}  // namespace brindlet
