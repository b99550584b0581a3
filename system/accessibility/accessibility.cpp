/*
 * Drives other apps' windows: chooses menu items, presses buttons, reads text and moves windows.
 * Each action passes requireAccess and turns the app's text into processes with findApp. Those
 * working through the accessibility tree reach findApp by way of target, which matches processes
 * to an app in the tree, then take a window from frontWindow and search it with ElementWalk;
 * moveWindow gives the processes to WindowPlacement instead. Failures found here are thrown as a
 * BrindletError worded for the user. Two flags outlast a call: prompted_ limits the request for
 * access to one, and switchedOn_ gives one later lookup more time.
 */
#include "accessibility/accessibility.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "builtins/helpers/menu_path.h"
#include "logic/quoted.h"
#include "text/text.h"

#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>

namespace brindlet {

namespace {

// Stands in for an empty app name, capitalised because most messages using it open with the name.
constexpr const char* someApp = "The app";

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string all;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) all += separator;
    all += texts[i];
  }
  return all;
}

std::string nameOr(const std::string& name, const char* fallback) { return name.empty() ? fallback : name; }

BrindletError noPermission() {
  return BrindletError::message(std::string(AppInfo::name) +
                                " can't control other apps because the desktop's accessibility service (AT-SPI) is "
                                "off and couldn't be switched on: install at-spi2-core or turn on assistive "
                                "technologies in the desktop's settings, then try again.");
}

// The roles pressButton considers; an element of another role is passed over even if its title
// matches.
bool isPressable(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::pushButton:
    case AccessibleRole::toggleButton:
    case AccessibleRole::checkBox:
    case AccessibleRole::radioButton:
    case AccessibleRole::comboBox:
    case AccessibleRole::link:
    case AccessibleRole::pushButtonMenu:
      return true;
    default:
      return false;
  }
}

// The roles whose text readWindow collects. Buttons and links aren't among them, so their titles
// stay out of the result unless a text element repeats them.
bool holdsText(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::label:
    case AccessibleRole::staticText:
    case AccessibleRole::entry:
    case AccessibleRole::text:
    case AccessibleRole::paragraph:
      return true;
    default:
      return false;
  }
}

// Used by frontWindow only when no window says it is active.
bool isWindow(AccessibleRole role) {
  return role == AccessibleRole::frame || role == AccessibleRole::window || role == AccessibleRole::dialog;
}

// The elements below one element, breadth first, at most `limit` of them. An element's children
// are asked for only when the walk goes past it.
class ElementWalk {
 public:
  // The walk keeps a reference to the tree, so the tree must outlive it. `top` starts as the
  // element whose children are due, so it is never returned itself and doesn't count towards the
  // limit.
  ElementWalk(AccessibleTree& tree, AccessibleElement top, std::size_t limit) : tree_(tree), limit_(limit) {
    last_ = std::move(top);
  }

  asio::awaitable<std::optional<AccessibleElement>> next() {
    // Checked before any children are fetched, so reaching the limit costs no further query.
    if (taken_ >= limit_) co_return std::nullopt;
    if (last_) {
      // With A and B below the top and C below A, the first call queues A and B and returns A; the
      // second queues C behind B and returns B; the third returns C.
      std::vector<AccessibleElement> children = co_await tree_.children(*last_);
      for (AccessibleElement& child : children) queue_.push_back(std::move(child));
      last_.reset();
    }
    if (queue_.empty()) co_return std::nullopt;
    last_ = std::move(queue_.front());
    queue_.pop_front();
    ++taken_;
    // Returns a copy, as last_ must stay filled for the next call to fetch its children.
    co_return last_;
  }

 private:
  AccessibleTree& tree_;
  std::size_t limit_;
  std::size_t taken_ = 0;
  std::deque<AccessibleElement> queue_;
  std::optional<AccessibleElement> last_;
};

// The first element of the level whose title matches; nothing when none does.
asio::awaitable<std::optional<AccessibleElement>> itemTitled(AccessibleTree& tree,
                                                            const std::vector<AccessibleElement>& level,
                                                            const std::string& part,
                                                            std::vector<std::string>& titles) {
  for (const AccessibleElement& element : level) {
    AccessibleLabels labels = co_await tree.labels(element);
    std::string title = std::move(labels.name);
    // Matching comes before the title is moved into `titles`, and the first match wins, so a later
    // item with the same title isn't reached.
    if (MenuPath::matches(title, part)) co_return element;
    // Gathered for the caller's error message: untitled items are left out and the list stops
    // growing at listedTitles, though the search goes on.
    if (!title.empty() && titles.size() < Accessibility::listedTitles) titles.push_back(std::move(title));
  }
  co_return std::nullopt;
}

// An element whose states can't be read counts as enabled.
asio::awaitable<bool> isEnabled(AccessibleTree& tree, AccessibleElement element) {
  const std::optional<AccessibleStates> states = co_await tree.states(std::move(element));
  // Either state is enough; only an element that reports neither counts as greyed out.
  co_return !states || states->enabled || states->sensitive;
}

// The items of the menu an item opens: its children, or the children of its one child when
// that is a menu (some toolkits put a menu between an item and its items).
asio::awaitable<std::vector<AccessibleElement>> itemsBelow(AccessibleTree& tree, AccessibleElement item) {
  std::vector<AccessibleElement> children = co_await tree.children(std::move(item));
  if (children.size() == 1) {
    // A role that can't be read equals neither menu role, so the single child is then taken as an
    // item itself.
    const std::optional<AccessibleRole> role = co_await tree.role(children.front());
    if (role == AccessibleRole::menu || role == AccessibleRole::popupMenu) {
      co_return co_await tree.children(children.front());
    }
  }
  co_return children;
}

WindowPlacement::Frame placementFrame(const Rect& rect) {
  return {static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
          static_cast<int>(std::floor(rect.width)), static_cast<int>(std::floor(rect.height))};
}

Rect rectOf(const WindowPlacement::Frame& frame) {
  return {static_cast<double>(frame.x), static_cast<double>(frame.y), static_cast<double>(frame.width),
          static_cast<double>(frame.height)};
}

// The right and bottom edges are left out, so screens side by side never share a point: with areas
// 1920 wide at x 0 and x 1920, x 1920 belongs to the second only.
bool holdsPoint(const Rect& area, double x, double y) {
  return x >= area.x && x < area.maxX() && y >= area.y && y < area.maxY();
}

}  // namespace

asio::awaitable<Accessibility::Session> Accessibility::opened() {
  // An empty session has no permission object, which requireAccess treats as access refused.
  if (!services_.open) co_return Session{};
  // The session is opened on the executor of the calling coroutine.
  const auto executor = co_await asio::this_coro::executor;
  co_return services_.open(executor);
}

// For actions that need the permission but not the tree; the session opened for the check ends
// with this call.
asio::awaitable<void> Accessibility::requireAccess() {
  const Session session = co_await opened();
  co_await requireAccess(session.permission.get());
}

asio::awaitable<void> Accessibility::requireAccess(AccessibilityPermission* permission) {
  bool granted = false;
  if (permission != nullptr) {
    granted = co_await permission->isGranted();
    // Switched on the first time: the step goes on when that worked.
    if (!granted && !prompted_.exchange(true)) {
      // The exchange lets one caller through for the lifetime of this object. Later calls only
      // check again, so access granted in the meantime is still noticed.
      co_await permission->request();
      granted = co_await permission->isGranted();
      // Left for target, which needs to know that apps may not have shown themselves yet.
      switchedOn_ = granted;
    }
  }
  if (!granted) throw noPermission();
}

// Empty text, or text of only spaces and tabs, means the app in front. Other text is looked up
// among the running apps, and no match is an error.
asio::awaitable<Accessibility::App> Accessibility::findApp(std::string text) {
  if (text::trimmedSpacesAndTabs(text).empty()) {
    std::optional<WindowOfApp> front;
    if (services_.frontWindow) front = co_await services_.frontWindow->read();
    if (!front || front->pid == 0) throw BrindletError::message("No app is in front");
    App app{front->appName, front->bundleID, {}};
    if (!app.bundleID.empty() && services_.apps) app.processes = services_.apps->processesOf(app.bundleID);
    // The front window's own process is added when the app's list lacks it, or when there is no ID
    // to look up, so the result holds at least that one.
    if (std::find(app.processes.begin(), app.processes.end(), front->pid) == app.processes.end()) {
      app.processes.push_back(front->pid);
    }
    co_return app;
  }
  const std::vector<RunningApp> running = services_.apps ? services_.apps->list() : std::vector<RunningApp>();
  // A desktop ID must match exactly and is tried over the whole list first, so an app's ID wins
  // over another app that merely has that text as its name. Names then match in any case.
  auto found = std::find_if(running.begin(), running.end(),
                            [&](const RunningApp& app) { return app.desktopID == text; });
  if (found == running.end()) {
    found = std::find_if(running.begin(), running.end(),
                         [&](const RunningApp& app) { return text::caseInsensitiveEqual(app.name, text); });
  }
  if (found == running.end()) throw BrindletError::message(quoted(text) + " isn't running");
  co_return App{found->name, found->desktopID, found->processes};
}

// Pairs the app with its element in the accessibility tree. Processes link the two, so the names
// they go by there needn't agree.
asio::awaitable<Accessibility::Target> Accessibility::target(AccessibleTree& tree, std::string text) {
  App app = co_await findApp(std::move(text));
  // Apps take a moment to show themselves once accessibility has just been switched on.
  const int attempts = switchedOn_.exchange(false) ? 30 : 1;
  // The exchange above clears the flag, so only the first lookup after switching on gets 30
  // attempts. They have 29 pauses of 100 ms between them, about 2.9 seconds plus the queries; the
  // usual single attempt has no pause.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) {
      const auto executor = co_await asio::this_coro::executor;
      asio::steady_timer pause(executor, std::chrono::milliseconds(100));
      co_await pause.async_wait(asio::use_awaitable);
    }
    const std::vector<AccessibleApp> shownApps = co_await tree.applications();
    for (const AccessibleApp& shown : shownApps) {
      // An app may have several processes, and the first one found in the tree is taken.
      if (std::find(app.processes.begin(), app.processes.end(), shown.pid) != app.processes.end()) {
        co_return Target{std::move(app), shown.element};
      }
    }
  }
  throw BrindletError::message(nameOr(app.name, someApp) +
                               " shows nothing to accessibility tools: if it was open before accessibility "
                               "was turned on, quit it and open it again");
}

// Takes the first child that says it is active, whatever its role, or else the first with a
// window's role. The two passes keep an inactive window early in the list from hiding an active
// one behind it.
asio::awaitable<AccessibleElement> Accessibility::frontWindow(AccessibleTree& tree, AccessibleElement app,
                                                              std::string name) {
  const std::vector<AccessibleElement> windows = co_await tree.children(std::move(app));
  for (const AccessibleElement& window : windows) {
    const std::optional<AccessibleStates> states = co_await tree.states(window);
    if (states && states->active) co_return window;
  }
  for (const AccessibleElement& window : windows) {
    const std::optional<AccessibleRole> role = co_await tree.role(window);
    if (role && isWindow(*role)) co_return window;
  }
  throw BrindletError::message(name + " has no window open");
}

// Finds the menu bar in the front window, follows the path down one level for each part, and
// presses only the last item; the menus on the way are read from the tree without being opened by
// a press.
asio::awaitable<void> Accessibility::chooseMenuItem(std::string appText, std::string path) {
  const Session session = co_await opened();
  co_await requireAccess(session.permission.get());
  AccessibleTree& tree = *session.tree;
  const Target target = co_await this->target(tree, std::move(appText));
  const std::string name = nameOr(target.app.name, someApp);
  const std::vector<std::string> parts = MenuPath::parts(path);
  // Past this check there is at least one part, which is why `item` is sure to hold an element
  // after the loop below.
  if (parts.empty()) throw BrindletError::message("Write the menu item as a path, such as File > Export\u2026");
  const AccessibleElement window = co_await frontWindow(tree, target.element, name);

  std::optional<AccessibleElement> menuBar;
  // Gives up after elementLimit elements, so a menu bar further down than that is reported as
  // missing.
  ElementWalk walk(tree, window, elementLimit);
  for (;;) {
    std::optional<AccessibleElement> element = co_await walk.next();
    if (!element) break;
    const std::optional<AccessibleRole> role = co_await tree.role(*element);
    if (role == AccessibleRole::menuBar) {
      menuBar = std::move(element);
      break;
    }
  }
  if (!menuBar) throw BrindletError::message(name + " has no menu bar to use");

  std::vector<AccessibleElement> level = co_await tree.children(*menuBar);
  std::optional<AccessibleElement> item;
  // For File > Export, the first turn finds File in the menu bar and makes its items the level;
  // the second finds Export there and leaves it in `item`.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::vector<std::string> titles;
    item = co_await itemTitled(tree, level, parts[i], titles);
    if (!item) {
      std::string message = name + " has no menu item " + quoted(parts[i]);
      if (!titles.empty()) message += ". Here it has: " + joined(titles, ", ");
      throw BrindletError::message(std::move(message));
    }
    // Skipped for the last part, whose own submenu isn't needed.
    if (i + 1 < parts.size()) level = co_await itemsBelow(tree, *item);
  }
  // Only the last item is checked; a greyed-out menu on the way doesn't stop the search.
  const bool enabled = co_await isEnabled(tree, *item);
  if (!enabled) {
    throw BrindletError::message(quoted(joined(parts, " > ")) + " is greyed out in " + name + " right now");
  }
  const bool pressed = co_await tree.press(*item);
  if (!pressed) throw BrindletError::message(name + " didn't respond to that menu item");
}

// Presses the first match in breadth-first order, so a button nearer the window wins over a deeper
// one of the same title.
asio::awaitable<void> Accessibility::pressButton(std::string appText, std::string title) {
  const Session session = co_await opened();
  co_await requireAccess(session.permission.get());
  AccessibleTree& tree = *session.tree;
  const Target target = co_await this->target(tree, std::move(appText));
  const std::string name = nameOr(target.app.name, someApp);
  const AccessibleElement window = co_await frontWindow(tree, target.element, name);

  std::optional<AccessibleElement> button;
  ElementWalk walk(tree, window, elementLimit);
  for (;;) {
    std::optional<AccessibleElement> element = co_await walk.next();
    if (!element) break;
    const std::optional<AccessibleRole> role = co_await tree.role(*element);
    // The role is checked before the labels, which saves a query for each element that couldn't be
    // pressed anyway.
    if (!role || !isPressable(*role)) continue;
    const AccessibleLabels labels = co_await tree.labels(*element);
    // The description and help text count too, so a button showing only an icon can be found
    // without a name.
    if (MenuPath::matches(labels.name, title) || MenuPath::matches(labels.description, title) ||
        MenuPath::matches(labels.help, title)) {
      button = std::move(element);
      break;
    }
  }
  if (!button) {
    throw BrindletError::message("There's no button called " + quoted(title) + " in " + name + "'s front window");
  }
  // Checked after the search has ended: a greyed-out first match is an error, and no later button
  // of that title is tried.
  const bool enabled = co_await isEnabled(tree, *button);
  if (!enabled) throw BrindletError::message(quoted(title) + " is greyed out in " + name + " right now");
  const bool pressed = co_await tree.press(*button);
  if (!pressed) throw BrindletError::message(name + " didn't respond to " + quoted(title));
}

// Collects the front window's texts in the walk's order, one to a line, so the result follows the
// tree's levels rather than the places on screen.
asio::awaitable<Value::Dict> Accessibility::readWindow(std::string appText) {
  const Session session = co_await opened();
  co_await requireAccess(session.permission.get());
  AccessibleTree& tree = *session.tree;
  const Target target = co_await this->target(tree, std::move(appText));
  const AccessibleElement window = co_await frontWindow(tree, target.element, target.app.name);

  std::vector<std::string> texts;
  std::size_t characters = 0;
  ElementWalk walk(tree, window, elementLimit);
  // Checked before each element, and a text is kept whole, so the last one may carry the total
  // past textLimit. The line breaks between texts aren't counted.
  while (characters <= textLimit) {
    const std::optional<AccessibleElement> element = co_await walk.next();
    if (!element) break;
    const std::optional<AccessibleRole> role = co_await tree.role(*element);
    if (!role || !holdsText(*role)) continue;
    std::optional<std::string> value = co_await tree.text(*element);
    // Falls back to the name when the element gives no text at all; a text that is present but
    // empty is skipped below instead.
    if (!value) {
      AccessibleLabels labels = co_await tree.labels(*element);
      value = std::move(labels.name);
    }
    const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(*value);
    if (trimmed.empty()) continue;
    texts.emplace_back(trimmed);
    characters += text::characterCount(trimmed);
  }
  AccessibleLabels windowLabels = co_await tree.labels(window);
  std::string title = std::move(windowLabels.name);
  co_return Value::Dict{{"app", target.app.name},
                        {"bundleID", target.app.bundleID},
                        {"title", std::move(title)},
                        {"text", joined(texts, "\n")}};
}

// Works on the window system rather than the accessibility tree, yet asks for the same permission
// first.
asio::awaitable<void> Accessibility::moveWindow(std::string appText, WindowLayout layout) {
  co_await requireAccess();
  std::unique_ptr<WindowPlacement> placement = services_.openPlacement ? services_.openPlacement() : nullptr;
  if (!placement) throw BrindletError::message("Moving windows works only in an X11 session");
  const App app = co_await findApp(std::move(appText));
  const std::string name = nameOr(app.name, someApp);
  const std::optional<WindowPlacement::Window> window = placement->windowOf(app.processes);
  if (!window) throw BrindletError::message(name + " has no window open");

  const std::vector<WindowPlacement::Frame> areas = placement->screenAreas();
  if (areas.empty()) throw BrindletError::message("Couldn't find a display");
  const Rect current = rectOf(window->frame);
  // The window belongs to the screen that holds its middle. A window at x 1800, 400 wide, has its
  // middle at 2000, so it goes to a second screen starting at 1920.
  auto area = std::find_if(areas.begin(), areas.end(), [&](const WindowPlacement::Frame& candidate) {
    return holdsPoint(rectOf(candidate), current.midX(), current.midY());
  });
  // A middle that lies on no screen, as with a window dragged mostly out of view, falls back to
  // the first area.
  if (area == areas.end()) area = areas.begin();
  WindowPlacement::Frame wanted = placementFrame(frame(layout, rectOf(*area), current));

  // A window of fixed size is only moved; only the centre layout leaves its size alone.
  if (window->fixedSize) {
    // The layout's position is kept and only the size is put back.
    wanted.width = window->frame.width;
    wanted.height = window->frame.height;
  }
  placement->place(window->id, wanted);
  // Thrown after the window has been placed: it has its new position, and the message tells why
  // its size didn't follow.
  if (window->fixedSize && layout != WindowLayout::center) {
    throw BrindletError::message("That window can't be resized");
  }
}

}  // namespace brindlet
