/*
 * Drives Accessibility through fake permission, element tree, running apps, front window and
 * window placement. The fixture builds a small editor with menus; a test changes the fakes, runs
 * an operation to its end on the fixture's io_context, and compares the result or error sentence
 * with what the fakes recorded. The objects under test reach the fakes through callbacks into the
 * fixture, so changes made after building one still take effect.
 */
#include "accessibility/accessibility.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <memory>
#include <string>
#include <vector>

#include "base/brindlet_error.h"
#include "support/run_coroutine.h"
#include "system/accessibility/fake_accessible_tree.h"
#include "system/fakes/fake_action_services.h"
#include "system/fakes/fake_ports.h"

namespace brindlet {
namespace {

using Role = AccessibleRole;
using testing::FakeAccessibleTree;

// The whole sentence is compared, so a change of wording in the program has to be made here too.
constexpr const char* permissionSentence =
    "Brindlet can't control other apps because the desktop's accessibility service (AT-SPI) is off and couldn't "
    "be switched on: install at-spi2-core or turn on assistive technologies in the desktop's settings, then try "
    "again.";

// Gives the same window whatever processes are asked for and notes the question, so a test checks
// the pids through askedFor. An empty window stands for an app with none open, and empty areas for
// no display.
struct FakePlacement : WindowPlacement {
  std::optional<Window> windowOf(const std::vector<int>& pids) override {
    askedFor = pids;
    return window;
  }
  std::vector<Frame> screenAreas() override { return areas; }
  void place(std::uint32_t id, const Frame& frame) override { placed.emplace_back(id, frame); }

  std::optional<Window> window = Window{.id = 42, .frame = {100, 100, 400, 300}};
  std::vector<Frame> areas = {{0, 0, 1280, 1024}};
  std::vector<int> askedFor;
  std::vector<std::pair<std::uint32_t, Frame>> placed;
};

// What the operation opens and drops: it hands everything on to the test's placement.
struct ForwardedPlacement : WindowPlacement {
  // The operation owns and destroys what it opens, so the records have to live in the shared
  // FakePlacement to be there for the test afterwards.
  explicit ForwardedPlacement(std::shared_ptr<FakePlacement> to) : to(std::move(to)) {}
  std::optional<Window> windowOf(const std::vector<int>& pids) override { return to->windowOf(pids); }
  std::vector<Frame> screenAreas() override { return to->screenAreas(); }
  void place(std::uint32_t id, const Frame& frame) override { to->place(id, frame); }
  std::shared_ptr<FakePlacement> to;
};

// An editor (pids 40 and 41) whose window holds a Qt-style menu bar: each top item has one popup menu
// whose children are the items.
class AccessibilityTest : public ::testing::Test {
 protected:
  // The palette is added before the main window, which is the active one, so taking the first
  // window and taking the active window give different results.
  AccessibilityTest() {
    // The viewer comes first and is called by the editor's id.
    apps->running = {{"org.example.Editor", {40, 41}}, {"org.example.Viewer", {30}}};
    apps->names = {{"org.example.Editor", "Editor"}, {"org.example.Viewer", "org.example.Editor"}};
    front->window = WindowOfApp{.pid = 41, .title = "Notes", .appName = "Editor", .bundleID = "org.example.Editor"};
    // The editor's tree belongs to pid 41, the second of its processes, so a lookup by the first
    // pid alone would miss it.
    tree->apps = {{FakeAccessibleTree::element("viewer"), 30}, {FakeAccessibleTree::element("editor"), 41}};
    tree->add("editor", "", Role::other, "editor");
    tree->add("palette", "editor", Role::window, "Palette");
    tree->add("main", "editor", Role::frame, "Notes \u2014 Editor").states =
        AccessibleStates{.active = true, .enabled = true};
    tree->add("bar", "main", Role::menuBar);
    tree->add("file", "bar", Role::menuItem, "File");
    tree->add("fileMenu", "file", Role::popupMenu);
    tree->add("export", "fileMenu", Role::menuItem, "Export\u2026");
    // Print has states with nothing set, which reads as greyed out; Close has no readable states
    // at all, which must not be taken for greyed out.
    tree->add("print", "fileMenu", Role::menuItem, "Print").states = AccessibleStates{};
    tree->add("close", "fileMenu", Role::menuItem, "Close").states = std::nullopt;
    tree->add("edit", "bar", Role::menuItem, "Edit");
    tree->add("editMenu", "edit", Role::popupMenu);
    tree->add("find", "editMenu", Role::menuItem, "Find");
    tree->add("findMenu", "find", Role::popupMenu);
    tree->add("findNext", "findMenu", Role::menuItem, "Find Next");
  }

  // Each call builds a new object on the same fakes. A test about what one object remembers, such
  // as having asked for permission, has to keep that object. The callbacks hold the fixture's
  // address, so the object must not outlive the test.
  Accessibility accessibility() {
    return Accessibility(Accessibility::Services{
        .open = [this](asio::any_io_executor) { return Accessibility::Session{permission, tree}; },
        .apps = apps,
        .frontWindow = front,
        .openPlacement = [this]() -> std::unique_ptr<WindowPlacement> {
          // Looked up at each opening, so a test can take X11 away from an object already built.
          if (!hasX11) return nullptr;
          return std::make_unique<ForwardedPlacement>(placement);
        }});
  }

  template <class T>
  T run(asio::awaitable<T> operation) {
    return testing::runCoroutine(context, std::move(operation));
  }
  // Drops the operation's result and gives the sentence of a BrindletError, or "(no error)". Other
  // exceptions pass through and fail the test.
  template <class T>
  std::string failure(asio::awaitable<T> operation) {
    try {
      run(std::move(operation));
    } catch (const BrindletError& error) {
      return error.description();
    }
    return "(no error)";
  }

  asio::io_context context;
  std::shared_ptr<testing::FakeAccessibility> permission = std::make_shared<testing::FakeAccessibility>();
  std::shared_ptr<FakeAccessibleTree> tree = std::make_shared<FakeAccessibleTree>();
  std::shared_ptr<testing::FakeRunningApps> apps = std::make_shared<testing::FakeRunningApps>();
  std::shared_ptr<testing::FakeFrontWindow> front = std::make_shared<testing::FakeFrontWindow>();
  std::shared_ptr<FakePlacement> placement = std::make_shared<FakePlacement>();
  bool hasX11 = true;
};

// The second refusal comes from a different operation and makes no new request. The refusal itself
// isn't remembered: once permission is granted, the same object goes on.
TEST_F(AccessibilityTest, WithoutPermissionItAsksOnceAndFailsEveryTime) {
  permission->granted = false;
  Accessibility ax = accessibility();
  EXPECT_EQ(failure(ax.requireAccess()), permissionSentence);
  EXPECT_EQ(permission->requests, 1);
  EXPECT_EQ(failure(ax.pressButton("", "Save")), permissionSentence);
  EXPECT_EQ(permission->requests, 1);
  permission->granted = true;
  EXPECT_NO_THROW(run(ax.requireAccess()));
}

// The request itself turns the service on here, so the step that asked must carry on instead of
// failing and asking to be run again.
TEST_F(AccessibilityTest, TheStepThatSwitchesAccessibilityOnGoesOn) {
  permission->granted = false;
  permission->switchesOn = true;
  Accessibility ax = accessibility();
  EXPECT_NO_THROW(run(ax.requireAccess()));
  EXPECT_EQ(permission->requests, 1);
}

TEST_F(AccessibilityTest, FindsTheAppByIdThenByNameOrTheOneInFront) {
  Accessibility ax = accessibility();
  struct Case {
    std::string text, name;
    std::vector<int> processes;
  };
  for (const Case& c : std::vector<Case>{
           {"", "Editor", {40, 41}},
           {" \t", "Editor", {40, 41}},
           {"org.example.Editor", "Editor", {40, 41}},
           {"eDiToR", "Editor", {40, 41}},
           // An id exactly, before any name; a name in any letter case.
           {"ORG.EXAMPLE.EDITOR", "org.example.Editor", {30}},
       }) {
    const Accessibility::App app = run(ax.findApp(c.text));
    EXPECT_EQ(app.name, c.name) << c.text;
    EXPECT_EQ(app.processes, c.processes) << c.text;
  }
  // Text of nothing but blanks means the app in front, but blanks around a name aren't trimmed, so
  // this matches no app.
  EXPECT_EQ(failure(ax.findApp(" Editor")), "\u201C Editor\u201D isn't running");
  front->window.reset();
  EXPECT_EQ(failure(ax.findApp("")), "No app is in front");
}

TEST_F(AccessibilityTest, AnAppThatShowsNoTreeFailsWithOneSentence) {
  // The editor is still running; what's missing is a tree for either of its pids.
  tree->apps = {{FakeAccessibleTree::element("viewer"), 30}};
  EXPECT_EQ(failure(accessibility().readWindow("Editor")),
            "Editor shows nothing to accessibility tools: if it was open before accessibility was turned on, quit "
            "it and open it again");
}

TEST_F(AccessibilityTest, ChoosesAMenuItemThroughEachLevel) {
  Accessibility ax = accessibility();
  // Three full stops match an ellipsis; a lone menu between levels is gone through.
  run(ax.chooseMenuItem("", " file \u203A export... "));
  run(ax.chooseMenuItem("Editor", "Edit > Find \u2192 Find Next"));
  // An item whose state can't be read is pressed.
  run(ax.chooseMenuItem("Editor", "File > Close"));
  // Without a menu in between, the item's children are the level.
  tree->nodes["edit"].children = {"find"};
  // Find is pressed although it has a submenu, because the path ends there.
  run(ax.chooseMenuItem("Editor", "Edit > Find"));
  EXPECT_EQ(tree->pressed, (std::vector<std::string>{"export", "findNext", "close", "find"}));
}

// Each call that has two things wrong shows which is reported first: here the app is missing and
// the path is empty, and the app wins.
TEST_F(AccessibilityTest, MenuItemFailuresInOrder) {
  Accessibility ax = accessibility();
  EXPECT_EQ(failure(ax.chooseMenuItem("Nothing", ">")), "\u201CNothing\u201D isn't running");
  EXPECT_EQ(failure(ax.chooseMenuItem("Editor", " > \u203A ")), "Write the menu item as a path, such as File > Export\u2026");
  EXPECT_EQ(failure(ax.chooseMenuItem("Editor", "File > Save")),
            "Editor has no menu item \u201CSave\u201D. Here it has: Export\u2026, Print, Close");
  EXPECT_EQ(failure(ax.chooseMenuItem("Editor", "File > Print")),
            "\u201CFile > Print\u201D is greyed out in Editor right now");
  // The press is sent and recorded, then answered with false. Print, greyed out above, was never
  // pressed, so export stands alone in the record. The path says Export without the ellipsis and
  // still matches.
  tree->nodes["export"].responds = false;
  EXPECT_EQ(failure(ax.chooseMenuItem("Editor", "File > Export")), "Editor didn't respond to that menu item");
  EXPECT_EQ(tree->pressed, (std::vector<std::string>{"export"}));

  // At most twelve titles, the empty ones left out; with none the sentence ends at the quote.
  tree->nodes["bar"].children.clear();
  EXPECT_EQ(failure(ax.chooseMenuItem("Editor", "View")), "Editor has no menu item \u201CView\u201D");
  tree->add("untitled", "bar", Role::menuItem);
  // Thirteen titles are one more than the sentence lists, so M13 is cut; the untitled item before
  // them takes up none of the twelve.
  for (int i = 1; i <= 13; ++i) tree->add("m" + std::to_string(i), "bar", Role::menuItem, "M" + std::to_string(i));
  EXPECT_EQ(failure(ax.chooseMenuItem("Editor", "View")),
            "Editor has no menu item \u201CView\u201D. Here it has: M1, M2, M3, M4, M5, M6, M7, M8, M9, M10, M11, M12");

  // The window stays but loses its menu bar; below, the app loses its windows too, which is a
  // different sentence.
  tree->nodes["main"].children.clear();
  EXPECT_EQ(failure(ax.chooseMenuItem("Editor", "File")), "Editor has no menu bar to use");
  tree->nodes["editor"].children.clear();
  EXPECT_EQ(failure(ax.chooseMenuItem("Editor", "File")), "Editor has no window open");
}

TEST_F(AccessibilityTest, FrontWindowIsTheActiveOneElseTheFirstWindow) {
  tree->add("label", "main", Role::label, "in main");
  tree->add("paletteLabel", "palette", Role::label, "in palette");
  Accessibility ax = accessibility();
  EXPECT_EQ(run(ax.readWindow("Editor"))["title"], Value("Notes \u2014 Editor"));
  // With no window active, the first child of the app counts as the front one, which is the
  // palette.
  tree->nodes["main"].states = AccessibleStates{};
  EXPECT_EQ(run(ax.readWindow("Editor"))["title"], Value("Palette"));
}

// The label called Save comes first in the window but can't be pressed, so the search passes it
// by. Titles match without their ellipsis and in any letter case, and the same button is found
// again by its help text, hence save twice in the record.
TEST_F(AccessibilityTest, PressesTheFirstPressableElementByTitleDescriptionOrHelp) {
  tree->add("note", "main", Role::label, "Save");
  tree->add("panel", "main", Role::other);
  tree->add("save", "panel", Role::pushButton, "Save\u2026").labels.help = "Store it";
  tree->add("icon", "panel", Role::toggleButton).labels.description = "Bold";
  tree->add("off", "panel", Role::checkBox, "Wrap").states = AccessibleStates{};
  Accessibility ax = accessibility();
  run(ax.pressButton("", "save"));
  run(ax.pressButton("", "Store it"));
  run(ax.pressButton("", "BOLD"));
  EXPECT_EQ(tree->pressed, (std::vector<std::string>{"save", "save", "icon"}));
  EXPECT_EQ(failure(ax.pressButton("", "Wrap")), "\u201CWrap\u201D is greyed out in Editor right now");
  EXPECT_EQ(failure(ax.pressButton("", "Open")), "There's no button called \u201COpen\u201D in Editor's front window");
  tree->nodes["save"].responds = false;
  EXPECT_EQ(failure(ax.pressButton("", "Save")), "Editor didn't respond to \u201CSave\u201D");
}

TEST_F(AccessibilityTest, SearchesStopAfterFourThousandElements) {
  // Breadth first: the menu bar, 3998 labels, then the two buttons at 4000 and 4001.
  for (int i = 0; i < 3998; ++i) tree->add("l" + std::to_string(i), "main", Role::label, "x");
  // Counting gives 1 for the bar, 3998 for the labels and 1 for OK, which is 4000 and still
  // searched; Late is one past the limit. The menus inside the bar lie a level deeper, so in
  // breadth-first order they don't push OK out.
  tree->add("ok", "main", Role::pushButton, "OK");
  tree->add("late", "main", Role::pushButton, "Late");
  Accessibility ax = accessibility();
  run(ax.pressButton("", "OK"));
  EXPECT_EQ(failure(ax.pressButton("", "Late")), "There's no button called \u201CLate\u201D in Editor's front window");
}

// Texts are trimmed and joined by line breaks, and blank ones are left out. An element's text goes
// before its name, so the field gives what was typed and not "Name field". A button's title isn't
// read, while a plain container is searched for the paragraph inside it.
TEST_F(AccessibilityTest, ReadsTheWindowsTextsUpToTheLimit) {
  tree->nodes["main"].children.clear();
  tree->add("title", "main", Role::label, "  Hello  ");
  tree->add("blank", "main", Role::staticText, " \n ");
  tree->add("field", "main", Role::entry, "Name field").text = "\n typed text \n";
  tree->add("button", "main", Role::pushButton, "Not text");
  tree->add("box", "main", Role::other);
  tree->add("para", "box", Role::paragraph).text = "Para";
  Accessibility ax = accessibility();
  EXPECT_EQ(run(ax.readWindow("")), (Value::Dict{{"app", "Editor"},
                                                 {"bundleID", "org.example.Editor"},
                                                 {"title", "Notes \u2014 Editor"},
                                                 {"text", "Hello\ntyped text\nPara"}}));

  // The text that passes 8000 characters stays whole, and nothing after it is read.
  tree->nodes["main"].children.clear();
  // After 7999 characters the limit isn't reached, so the next text is still taken, whole, and
  // brings the total past 8000; the third is then left out.
  tree->add("a", "main", Role::text).text = std::string(7999, 'a');
  tree->add("b", "main", Role::text).text = "bb";
  tree->add("c", "main", Role::text).text = "c";
  EXPECT_EQ(run(ax.readWindow(""))["text"], Value(std::string(7999, 'a') + "\nbb"));

  // No text, and an app without a name.
  tree->nodes["main"].children.clear();
  // The window is still found through its pid, so a missing name and id come back as empty strings
  // and not as a failure.
  front->window->appName.clear();
  front->window->bundleID.clear();
  EXPECT_EQ(run(ax.readWindow("")),
            (Value::Dict{{"app", ""}, {"bundleID", ""}, {"title", "Notes \u2014 Editor"}, {"text", ""}}));
}

// The window's centre picks the screen: x 1500 with width 400 gives 1700, which is on the second
// one, while -900 gives -700, on neither. Halving the odd width 1601 puts the right half at 1000 +
// 800 = 1800 with the 801 pixels left. Centring cuts a width of 2000 to 1601 and sets y to 24 +
// (776 - 300) / 2 = 262.
TEST_F(AccessibilityTest, MovesTheAppsWindowWithinTheScreenItsCentreIsOn) {
  using Frame = WindowPlacement::Frame;
  placement->areas = {{0, 0, 1000, 800}, {1000, 24, 1601, 776}};
  struct Case {
    WindowLayout layout;
    Frame current, placed;
  };
  for (const Case& c : std::vector<Case>{
           {WindowLayout::leftHalf, {100, 100, 400, 300}, {0, 0, 500, 800}},
           {WindowLayout::rightHalf, {1500, 300, 400, 300}, {1800, 24, 801, 776}},
           {WindowLayout::bottomHalf, {1500, 300, 400, 300}, {1000, 412, 1601, 388}},
           // A centre on no screen: the first one.
           {WindowLayout::fill, {-900, 100, 400, 300}, {0, 0, 1000, 800}},
           {WindowLayout::center, {1500, 300, 2000, 300}, {1000, 262, 1601, 300}},
       }) {
    placement->window->frame = c.current;
    placement->placed.clear();
    run(accessibility().moveWindow("Editor", c.layout));
    // Stops the test here when nothing was placed, since the next lines read the first entry.
    ASSERT_EQ(placement->placed.size(), 1u) << rawValue(c.layout);
    EXPECT_EQ(placement->placed[0].first, 42u);
    EXPECT_EQ(placement->placed[0].second, c.placed) << rawValue(c.layout);
  }
  // The placement is asked about both of the app's processes, since either could own the window.
  EXPECT_EQ(placement->askedFor, (std::vector<int>{40, 41}));
}

// The size stays 400 by 300 in both cases. Centring gives (1280 - 400) / 2 = 440 and (1024 - 300)
// / 2 = 362. The left half still moves the window to its corner at 0, 0 before failing, so the
// error doesn't mean that nothing changed.
TEST_F(AccessibilityTest, AWindowOfFixedSizeIsOnlyMovedAndOnlyCentringSucceeds) {
  using Frame = WindowPlacement::Frame;
  placement->window->fixedSize = true;
  Accessibility ax = accessibility();
  run(ax.moveWindow("", WindowLayout::center));
  EXPECT_EQ(failure(ax.moveWindow("", WindowLayout::leftHalf)), "That window can't be resized");
  EXPECT_EQ(placement->placed, (std::vector<std::pair<std::uint32_t, Frame>>{{42, {440, 362, 400, 300}},
                                                                             {42, {0, 0, 400, 300}}}));
}

// The causes pile up: each step adds one that is checked earlier and leaves the later ones in
// place. Read from the bottom, the order is permission, X11, the app, its window, then the
// display.
TEST_F(AccessibilityTest, MoveFailuresInOrder) {
  Accessibility ax = accessibility();
  placement->areas.clear();
  EXPECT_EQ(failure(ax.moveWindow("Nothing", WindowLayout::fill)), "\u201CNothing\u201D isn't running");
  EXPECT_EQ(failure(ax.moveWindow("Editor", WindowLayout::fill)), "Couldn't find a display");
  placement->window.reset();
  EXPECT_EQ(failure(ax.moveWindow("Editor", WindowLayout::fill)), "Editor has no window open");
  hasX11 = false;
  EXPECT_EQ(failure(ax.moveWindow("Nothing", WindowLayout::fill)), "Moving windows works only in an X11 session");
  permission->granted = false;
  EXPECT_EQ(failure(ax.moveWindow("Nothing", WindowLayout::fill)), permissionSentence);
  EXPECT_TRUE(placement->placed.empty());
}

}  // namespace
}  // namespace brindlet
