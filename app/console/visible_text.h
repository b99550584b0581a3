#pragma once
// Text from outside (a macro's or an app's name, a message) as a terminal or the journal shows
// it: nothing in it can move the cursor, set a title, clear the screen, forge a line or reorder
// what follows. Control characters (but the line break and the tab), C1 controls, the line and
// paragraph separators, and the marks that embed, override or isolate a direction (U+061C,
// U+200E, U+200F, U+202A–U+202E, U+2066–U+2069) are written as "\u" and four upper-case
// hexadecimal digits ("\u001B"), JSON's escape, so a JSON text printed stays the same JSON;
// invalid UTF-8 becomes U+FFFD. Everything else, curly quotes included, stays as it is. Only
// what goes to the terminal passes through here: files keep their text as it is.
#include <string>
#include <string_view>

namespace brindlet::console {

// The text with its line breaks: lines stay lines.
std::string visible(std::string_view text);
// The same with line breaks and tabs escaped too: one row of a list, whatever the name holds.
std::string oneLine(std::string_view text);

}  // namespace brindlet::console
