/*
 * Checks how a typed menu path is split into titles and when two titles count as the same. Three
 * separators are accepted, and empty pieces are dropped, so stray or doubled separators do no
 * harm.
 */
#include "builtins/helpers/menu_path.h"

#include <gtest/gtest.h>

namespace brindlet {
namespace {

using Parts = std::vector<std::string>;

TEST(MenuPath, SplitsAtEachSeparatorAndTrimsThePieces) {
  EXPECT_EQ(MenuPath::parts("File > Export\u2026"), (Parts{"File", "Export\u2026"}));
  EXPECT_EQ(MenuPath::parts("File \u2192 Export..."), (Parts{"File", "Export..."}));
  EXPECT_EQ(MenuPath::parts("\tView\u203A  Zoom >In "), (Parts{"View", "Zoom", "In"}));
  EXPECT_EQ(MenuPath::parts("> Edit >> Copy >"), (Parts{"Edit", "Copy"}));
  EXPECT_EQ(MenuPath::parts(" > \u2192 \u203A "), Parts{});
  EXPECT_EQ(MenuPath::parts(""), Parts{});
}

TEST(MenuPath, TitlesMatchIgnoringCaseSpacesAndOneTrailingEllipsis) {
  struct Case {
    const char* a;
    const char* b;
    bool matches;
  };
  // At most one "…" and then one "..." is taken off the end. "Export...…" therefore shrinks to
  // "Export", but "Export…..." stops at "Export…". An accented letter matches whether it is one
  // code point or a letter plus a combining mark.
  const Case cases[] = {
      {"Export\u2026", "export...", true},
      {"EXPORT", "Export\u2026", true},
      {" Export ... ", "export", true},
      {"Export \u2026", "export", true},
      {"Save As\u2026", "save as", true},
      {"\u00C9diter", "e\u0301diter", true},
      {"Export", "Export As", false},
      {"Ex\u2026port", "Export", false},
      {"Ex...port", "Ex\u2026port", false},
      {"Export...\u2026", "Export", true},  // "…" goes first, then "..."
      {"Export\u2026...", "Export", false},
  };
  for (const Case& c : cases) {
    // Each pair is tried both ways round, since matching mustn't depend on which title was typed.
    EXPECT_EQ(MenuPath::matches(c.a, c.b), c.matches) << c.a << " / " << c.b;
    EXPECT_EQ(MenuPath::matches(c.b, c.a), c.matches) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace brindlet
