// Typed abbreviations: what keeps, resets and erases the typed characters.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../fakes/fake_ports.h"
#include "engine/run/io_driver.h"
#include "monitors/typing_watcher.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using Key = InputPress::Key;

// Types on a fake keyboard, lets the watcher work through the input on the test's executor, and
// looks at the events it emits. The watcher collects typed characters in a buffer and compares
// them with the configured abbreviations; a match reports one and can also send BackSpaces to
// erase it. Those key presses go out through a second fake that feeds them back into the keyboard.
// Input is handled only when the executor runs, so each test drains it before it looks at the
// result.
class TypingWatcherTest : public ::testing::Test {
 protected:
  // Pressed keys come back as keyboard input, as they do on a real desktop, so the watcher meets
  // its own BackSpaces.
  TypingWatcherTest() { keys->echo = keyboard; }

  // The abbreviations typed, in order.
  std::vector<std::string> typed() const {
    std::vector<std::string> all;
    for (const TriggerEvent& event : events) {
      EXPECT_EQ(event.type(), "typedText");
      all.push_back(event.payload().at("abbreviation").stringValue());
    }
    return all;
  }
  // Runs the watcher's work until `done` holds (the erase waits a moment after the match), then
  // what that made ready; false when it doesn't hold within a few seconds.
  bool until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      // An io_context that has run out of work stays stopped, and run_one_for() would then return
      // at once. The restart lets it wait for the timer of the erase.
      driver.io.restart();
      // Waits at most 10 ms at a time, so that `done` and the deadline are looked at again even
      // when no work arrives.
      driver.io.run_one_for(10ms);
    }
    driver.drain();
    return true;
  }

  testing::IoDriver driver;
  std::shared_ptr<testing::FakeKeyboardInput> keyboard =
      std::make_shared<testing::FakeKeyboardInput>();
  std::shared_ptr<testing::FakeKeyPresses> keys = std::make_shared<testing::FakeKeyPresses>();
  std::vector<TriggerEvent> events;
  std::vector<std::string> problems;
  // Declared after everything it uses: members are set up in this order and destroyed in reverse,
  // so the lists outlive the callbacks that write to them.
  TypingWatcher watcher{driver.io.get_executor(), keyboard, keys,
                        [] { return Timestamp(1'700'000'000s); },
                        [this](TriggerEvent e) { events.push_back(std::move(e)); },
                        [this](std::string text) { problems.push_back(std::move(text)); }};
};

TEST_F(TypingWatcherTest, WhatComesBetweenTheCharactersDecidesWhetherTheyStillMatch) {
  struct Case {
    std::string name;
    std::function<void(testing::FakeKeyboardInput&)> keys;
    std::vector<std::string> typed;
  };
  // Both ";sig" and "sig" are configured, so typing ";sig" ends with both and must report only the
  // longer. In most cases "s" and "ig" are typed around one other input: "sig" is reported if the
  // buffer survived it, nothing if it was emptied.
  const std::vector<Case> cases = {
      {"the longest match wins", [](auto& k) { k.type(";sig"); }, {";sig"}},
      {"a match empties the buffer", [](auto& k) { k.type("sigsig"); }, {"sig", "sig"}},
      {"BackSpace takes back a character",
       [](auto& k) { k.type("sx"); k.key(Key::backSpace); k.type("ig"); }, {"sig"}},
      {"an arrow moves away",
       [](auto& k) { k.type("s"); k.key(Key::movesAway); k.type("ig"); }, {}},
      {"Return ends the line",
       [](auto& k) { k.type("s"); k.key(Key::movesAway, false, "\r"); k.type("ig"); }, {}},
      {"Control+V pastes", [](auto& k) { k.type("s"); k.key(Key::other, true); k.type("ig"); }, {}},
      {"a left click", [](auto& k) { k.type("s"); k.click(1); k.type("ig"); }, {}},
      {"a right click", [](auto& k) { k.type("s"); k.click(3); k.type("ig"); }, {}},
      {"scrolling keeps it", [](auto& k) { k.type("s"); k.click(4); k.type("ig"); }, {"sig"}},
      {"Shift types nothing and keeps it",
       [](auto& k) { k.type("s"); k.key(Key::other); k.type("ig"); }, {"sig"}},
      {"a control character",
       [](auto& k) { k.type("s"); k.key(Key::other, false, "\x7f"); k.type("ig"); }, {}},
      {"a format character",
       [](auto& k) { k.type("s"); k.key(Key::other, false, "\u200d"); k.type("ig"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    watcher.configure({{";sig", false}, {"sig", false}});
    c.keys(*keyboard);
    driver.drain();
    EXPECT_EQ(typed(), c.typed);
    watcher.configure({});  // forgets what was typed
  }
}

TEST_F(TypingWatcherTest, TheFortyNinthCharacterPushesOutTheFirst) {
  const std::string long48(48, 'x');
  watcher.configure({{long48, false}, {"x" + long48, false}});
  keyboard->type(std::string(49, 'x'));
  driver.drain();
  EXPECT_EQ(typed(), std::vector<std::string>{long48});
}

TEST_F(TypingWatcherTest, ChangingTheAbbreviationsKeepsWhatWasTypedAndNoneForgetsIt) {
  watcher.configure({{"zz", false}});
  keyboard->type("s");
  driver.drain();
  // The "s" was typed while only "zz" was configured. It stays in the buffer, so "ig" completes
  // the new abbreviation.
  watcher.configure({{"sig", false}});
  keyboard->type("ig");
  driver.drain();
  EXPECT_EQ(typed(), std::vector<std::string>{"sig"});
  // The change of abbreviations went on with the same listening and didn't begin a second one.
  EXPECT_EQ(keyboard->listens, 1);

  keyboard->type("s");
  driver.drain();
  watcher.configure({});
  EXPECT_FALSE(keyboard->listening);
  watcher.configure({{"sig", false}});
  keyboard->type("ig");
  driver.drain();
  // Still the one match from before: the last "s" was forgotten with the empty set, so "ig" alone
  // completes nothing.
  EXPECT_EQ(typed().size(), 1u);
}

TEST_F(TypingWatcherTest, AnErasedCodeGetsOneBackSpacePerCharacterAndTheirEchoIsNotTyping) {
  // Four characters, one of them "e" with a combining accent.
  const std::string code = ";ce\u0301x";
  watcher.configure({{code, true}, {"sig", false}});
  keyboard->type(code);
  driver.drain();
  keyboard->type("si");  // typed before the erase goes out
  ASSERT_TRUE(until([&] { return keys->pressed.size() >= 4; }));
  // Checked again for the exact number, since until() is content with four or more and drains once
  // more before it returns.
  ASSERT_EQ(keys->pressed.size(), 4u);
  for (const KeyCombo& key : keys->pressed) EXPECT_EQ(key, KeyCombo{.keyCode = 51});

  // The four BackSpaces came back through the keyboard and took nothing of "si"; the person's
  // own BackSpace still counts.
  keyboard->type("g");
  keyboard->type("sx");
  keyboard->key(Key::backSpace);
  keyboard->type("ig");
  driver.drain();
  EXPECT_EQ(typed(), (std::vector<std::string>{code, "sig", "sig"}));
}

TEST_F(TypingWatcherTest, AKeyboardThatCantBeListenedToIsSaidOnceAndTriedAgainAtEachChange) {
  keyboard->available = false;
  watcher.configure({{"sig", false}});
  // Fails as well, but without a second message.
  watcher.configure({{"sig", false}, {";addr", true}});
  EXPECT_FALSE(watcher.isListening());
  keyboard->available = true;
  watcher.configure({{"sig", false}});
  EXPECT_TRUE(watcher.isListening());
  watcher.configure({});
  keyboard->available = false;
  // Fails again after listening had worked in between, and the message is still not repeated.
  watcher.configure({{"sig", false}});
  EXPECT_EQ(problems, std::vector<std::string>{"Brindlet can only watch what you type on an X11 desktop, so "
                                               "\u201CTyped Text\u201D triggers won't start."});
}

}  // namespace
}  // namespace brindlet
