#include "console/visible_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindlet {
namespace {

TEST(VisibleText, EscapesWhatCouldDriveTheTerminalAndKeepsTheRest) {
  struct Case {
    std::string text;
    std::string visible;
    std::string oneLine;
  };
  for (const Case& c : std::vector<Case>{
           {"Evil\x1b]0;PWNED\x07\x1b[2J\u202Eexe.txt\nfake line",
            "Evil\\u001B]0;PWNED\\u0007\\u001B[2J\\u202Eexe.txt\nfake line",
            "Evil\\u001B]0;PWNED\\u0007\\u001B[2J\\u202Eexe.txt\\u000Afake line"},
           {"a\tb\rc", "a\tb\\u000Dc", "a\\u0009b\\u000Dc"},
           {"del\x7f c1\u0085 sep\u2028", "del\\u007F c1\\u0085 sep\\u2028", "del\\u007F c1\\u0085 sep\\u2028"},
           {"\u2066isolated\u2069 \u200Fmark\u061C", "\\u2066isolated\\u2069 \\u200Fmark\\u061C",
            "\\u2066isolated\\u2069 \\u200Fmark\\u061C"},
           {"\u201CCaf\u00E9\u201D \U0001F600 \u05D0", "\u201CCaf\u00E9\u201D \U0001F600 \u05D0",
            "\u201CCaf\u00E9\u201D \U0001F600 \u05D0"},
           {"bad \xff byte", "bad \uFFFD byte", "bad \uFFFD byte"},
           {std::string("nul\0end", 7), "nul\\u0000end", "nul\\u0000end"},
       }) {
    EXPECT_EQ(console::visible(c.text), c.visible) << c.visible;
    EXPECT_EQ(console::oneLine(c.text), c.oneLine) << c.oneLine;
    EXPECT_EQ(console::visible(c.visible), c.visible) << "shown twice, shown the same";
  }
}

}  // namespace
}  // namespace brindlet
