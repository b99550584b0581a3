// Which session this is, and the X11 features' one sentence each in a Wayland session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop_module.h"
#include "linux/xwayland_notice.h"

namespace brindlet {
namespace {

// Sets (or, for nothing, unsets) the session's variables for the test's life.
class SessionVariables {
 public:
  // An absent value and an empty string are different inputs: the first unsets the variable, the
  // second sets it to nothing.
  SessionVariables(std::optional<std::string> type, std::optional<std::string> wayland) {
    set("XDG_SESSION_TYPE", type);
    set("WAYLAND_DISPLAY", wayland);
  }
  // Both names end up unset, so two of these objects should not overlap: the first to go would
  // clear what the other relies on.
  ~SessionVariables() {
    set("XDG_SESSION_TYPE", std::nullopt);
    set("WAYLAND_DISPLAY", std::nullopt);
  }

 private:
  static void set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
};

TEST(WaylandSession, TheSessionTypeDecidesAndElseTheWaylandDisplay) {
  struct Case {
    std::optional<std::string> type, wayland;
    bool isWayland;
  };
  // A type of wayland or x11 settles it, even against WAYLAND_DISPLAY: x11 with wayland-0 is
  // false. Any other type here, such as tty, an empty one or none, leaves it to WAYLAND_DISPLAY,
  // where an empty value counts as unset.
  for (const Case& c : std::vector<Case>{{"wayland", std::nullopt, true},
                                         {"wayland", "", true},
                                         {"x11", "wayland-0", false},
                                         {"tty", "wayland-0", true},
                                         {std::nullopt, "wayland-0", true},
                                         {std::nullopt, "", false},
                                         {"", std::nullopt, false}}) {
    SessionVariables session(c.type, c.wayland);
    EXPECT_EQ(isWaylandSession(), c.isWayland) << c.type.value_or("(unset)") << " " << c.wayland.value_or("(unset)");
  }
}

TEST(WaylandSession, EachFeatureSaysOnceThatItReachesOnlyX11Windows) {
  std::vector<std::string> said;
  const auto tell = [&said](std::string sentence) { said.push_back(std::move(sentence)); };
  {
    // The block ends this X11 session before the Wayland one below is set up, because the
    // destructor unsets the same two variables. In an X11 session a notice stays silent.
    SessionVariables x11("x11", std::nullopt);
    XwaylandNotice notice(X11Feature::shortcuts, tell);
    notice.reached();
    EXPECT_TRUE(said.empty());
  }
  SessionVariables wayland("wayland", "wayland-0");
  XwaylandNotice shortcuts(X11Feature::shortcuts, tell);
  XwaylandNotice typing(X11Feature::typedText, tell);
  // The repeat is what is tested: two calls on one notice add one sentence. The typing notice
  // still speaks, as its feature hasn't been mentioned yet.
  shortcuts.reached();
  shortcuts.reached();
  typing.reached();
  EXPECT_EQ(said, (std::vector<std::string>{XwaylandNotice::sentence(X11Feature::shortcuts),
                                            XwaylandNotice::sentence(X11Feature::typedText)}));
  EXPECT_EQ(said[0],
            "Brindlet can only use keyboard shortcuts in X11 windows in this Wayland session, so "
            "shortcuts pressed in other windows won't start macros.");
}

}  // namespace
}  // namespace brindlet
