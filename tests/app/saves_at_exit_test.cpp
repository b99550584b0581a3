// The quit's saves at the display's loss: Qt's warning, then exit(1) from the same thread, as
// Qt's X11 platform ends the program. Each case runs in a child process that ends that way.
#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "core/saves_at_exit.h"

namespace brindlet {
namespace {

void say(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

// What Qt's X11 platform does when the display's connection breaks.
[[noreturn]] void endAsQtDoes() {
  qWarning("The X11 connection broke (error 1). Did the X11 server die?");
  std::exit(1);
}

// A static made while the saves are armed, as the program's are (a zone's rules read on first
// use): exit() destroys it before any handler registered earlier runs. Its end is noted where
// nothing destroys it.
bool& staticGone() {
  static bool* const gone = new bool(false);
  return *gone;
}
struct NotesItsEnd {
  ~NotesItsEnd() { staticGone() = true; }
};
void makeAStatic() { static const NotesItsEnd made; }

class SavesAtExitTest : public ::testing::Test {
 protected:
  SavesAtExitTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SavesAtExitTest, TheDisplaysLossRunsEverySavesArmedNewestFirstWhileStaticsLive) {
  EXPECT_EXIT(
      {
        const SavesAtExit first([] { say("first saves\n"); });
        const SavesAtExit second([] { say(staticGone() ? "second saves, the static gone\n" : "second saves\n"); });
        makeAStatic();
        endAsQtDoes();
      },
      ::testing::ExitedWithCode(1), "The X11 connection broke.*\nsecond saves\nfirst saves\n$");
}

TEST_F(SavesAtExitTest, OnlyTheSavesStillArmedOnTheWarningsThreadRun) {
  struct Case {
    const char* what;
    void (*end)();
    const char* stderrMatches;
  };
  const Case cases[] = {
      {"a second one gone leaves the first armed",
       [] {
         const SavesAtExit first([] { say("first saves\n"); });
         std::make_unique<SavesAtExit>([] { say("second saves\n"); }).reset();
         endAsQtDoes();
       },
       "broke.*\nfirst saves\n$"},
      {"none armed any more",
       [] {
         std::make_unique<SavesAtExit>([] { say("saves\n"); }).reset();
         endAsQtDoes();
       },
       "^[^\n]*broke[^\n]*\n$"},
      {"the warning on another thread",
       [] {
         const SavesAtExit armed([] { say("saves\n"); });
         std::thread([] { endAsQtDoes(); }).join();
       },
       "^[^\n]*broke[^\n]*\n$"},
      {"another warning, then an exit",
       [] {
         const SavesAtExit armed([] { say("saves\n"); });
         qWarning("Something else went wrong");
         std::exit(1);
       },
       "^Something else went wrong\n$"},
      {"the saves run once however often it is said",
       [] {
         const SavesAtExit armed([] {
           say("saves\n");
           qWarning("The X11 connection broke: I/O error (code 1)");
         });
         endAsQtDoes();
       },
       "broke.*\nsaves\n[^\n]*broke[^\n]*\n$"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(c.end(), ::testing::ExitedWithCode(1), c.stderrMatches) << c.what;
  }
}

}  // namespace
}  // namespace brindlet
