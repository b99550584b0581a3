// What a coding agent's setup row says and offers in each state, and when a test counts as heard.
#include "core/settings/agent_row_texts.h"

#include <gtest/gtest.h>

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using AgentRowTexts::Button;
using Agent = AgentInstaller::Agent;
using SetupStatus = AgentSetup::Status;

TEST(AgentRowTexts, EachStateHasItsLabelAndButtons) {
  // Whether the agent is present matters before setup: a missing agent that isn't set up gets no
  // buttons, while a present one can be set up. The connected row has present false and still
  // offers removal, so a setup can be undone after the agent has gone. A conflict shows its own
  // message as the label and offers no button.
  const struct {
    Agent agent;
    SetupStatus status;
    bool present;
    AgentRowTexts::Label label;
    std::vector<Button> buttons;
  } cases[] = {
      {Agent::codex, SetupStatus::notSetUp(), false,
       {"Codex doesn't seem to be installed on this computer", "questionmark.circle", std::nullopt}, {}},
      {Agent::claude, SetupStatus::notSetUp(), true,
       {"Not connected yet. Claude Code needs to be told to report to Brindlet.", "link", std::nullopt},
       {{"Set Up\u2026", Button::Action::confirm, true}}},
      {Agent::claude, SetupStatus::setUp(), false,
       {"Connected to Claude Code", "checkmark.circle.fill", Theme::ThemeColor::green},
       {{"Remove from Claude Code", Button::Action::remove}}},
      {Agent::codex, SetupStatus::outdated(), true,
       {"Brindlet has moved since this was set up, so it needs updating", "exclamationmark.triangle.fill",
        Theme::ThemeColor::orange},
       {{"Update\u2026", Button::Action::confirm}, {"Remove", Button::Action::remove}}},
      {Agent::codex, SetupStatus::conflict("Codex is already set to notify another program (x)."), true,
       {"Codex is already set to notify another program (x).", "exclamationmark.triangle.fill",
        Theme::ThemeColor::orange},
       {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AgentRowTexts::status(c.agent, c.status, c.present), c.label);
    EXPECT_EQ(AgentRowTexts::buttons(c.agent, c.status, c.present), c.buttons) << c.label.text;
    // Only a finished setup offers the test: an outdated one doesn't, although it can still be
    // removed.
    EXPECT_EQ(AgentRowTexts::showsTest(c.status), c.status.statusCase() == SetupStatus::Case::setUp);
  }
}

TEST(AgentRowTexts, HeardAndTheSheet) {
  const Timestamp now = *parseIso8601("2026-03-01T12:00:00Z");
  EXPECT_EQ(AgentRowTexts::heard(Agent::codex, std::nullopt, now),
            "Nothing heard from Codex yet. It reports when it finishes or needs you.");
  EXPECT_EQ(AgentRowTexts::heard(Agent::claude, now - 2h, now), "Last heard from Claude Code 2 hours ago.");
  // The first 70 characters run exactly to the end of the file's path, so the text after it can
  // change without touching this test.
  EXPECT_EQ(AgentRowTexts::sheetExplanation(Agent::codex).substr(0, 70),
            "This adds the following to Codex's settings file, ~/.codex/config.toml");
  EXPECT_EQ(AgentRowTexts::addTitle(Agent::claude), "Add to Claude Code");

  // With nothing heard, no test has arrived. An event 900 ms before the given moment still counts
  // and one 1100 ms before it doesn't, so the allowance ends between the two. An event after the
  // moment counts as well.
  EXPECT_FALSE(AgentRowTexts::testArrived(std::nullopt, now));
  EXPECT_TRUE(AgentRowTexts::testArrived(now - 900ms, now));
  EXPECT_FALSE(AgentRowTexts::testArrived(now - 1100ms, now));
  EXPECT_TRUE(AgentRowTexts::testArrived(now + 1s, now));
}

}  // namespace
}  // namespace brindlet
