/*
 * Checks how text is escaped before it reaches a terminal. One form keeps tabs and newlines and
 * the other escapes those too, so its result is always a single line. The first test compares both
 * forms on the same inputs; the second sends text through the two stream writers and reads back
 * the bytes that arrived.
 */
#include "console/output.h"
#include "console/visible_text.h"

#include <gtest/gtest.h>

#include <cstdio>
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
  // The space after \x7f and \xff ends the hex escape, since a hex digit there would be read as
  // part of it. The last text is built with its length, 7, because a plain literal would stop at
  // the NUL.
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
    // The escapes are printable ASCII and a backslash is left as it is, so a second pass finds
    // nothing to change.
    EXPECT_EQ(console::visible(c.visible), c.visible) << "shown twice, shown the same";
  }
}

// What a stream got from writeLine or writeLines.
std::string written(void (*write)(std::FILE*, std::string_view), std::string_view text) {
  std::FILE* stream = std::tmpfile();
  write(stream, text);
  // Between writing and reading the same stream, C requires a reposition or a flush.
  std::rewind(stream);
  std::string out;
  // The int keeps a 0xFF byte distinct from EOF.
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) out += static_cast<char>(c);
  std::fclose(stream);
  return out;
}

TEST(VisibleText, ALineWrittenToTheTerminalStaysOneLine) {
  for (const auto& [text, line] : std::vector<std::pair<std::string, std::string>>{
           {"Couldn't save \u201Ca\nBrindlet: forged\u201D", "Couldn't save \u201Ca\\u000ABrindlet: forged\u201D\n"},
           {"cr\r lf\n sep\u2028 para\u2029 esc\x1b", "cr\\u000D lf\\u000A sep\\u2028 para\\u2029 esc\\u001B\n"}}) {
    EXPECT_EQ(written(console::writeLine, text), line);
  }
  EXPECT_EQ(written(console::writeLines, "Usage: one\n  two\x1b"), "Usage: one\n  two\\u001B\n")
      << "the program's own text of several lines keeps them";
}

}  // namespace
}  // namespace brindlet
