#pragma once
// What a coding agent's setup row says: its status label and the buttons of each state, when the
// agent was last heard from, the confirmation sheet's texts, and how a test ends.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "agents/agent_installer.h"
#include "base/time.h"
#include "core/theme/theme_rules.h"

namespace brindlet::AgentRowTexts {

using Agent = AgentInstaller::Agent;

struct Label {
  std::string text;
  std::string symbol;
  std::optional<Theme::ThemeColor> tint;  // nothing: the secondary text colour
  friend bool operator==(const Label&, const Label&) = default;
};
// `present`: the agent's folder exists.
Label status(Agent agent, const AgentSetup::Status& status, bool present);

struct Button {
  enum class Action { confirm, remove };
  std::string title;
  Action action;
  bool prominent = false;
  friend bool operator==(const Button&, const Button&) = default;
};
std::vector<Button> buttons(Agent agent, const AgentSetup::Status& status, bool present);
// The test line shows only while the hook is set up.
bool showsTest(const AgentSetup::Status& status);
std::string testHelp(Agent agent);

std::string heard(Agent agent, std::optional<Timestamp> lastHeard, Timestamp now);

// The confirmation sheet.
std::string sheetTitle(Agent agent);
std::string sheetExplanation(Agent agent);
std::string sheetNote(Agent agent);
std::string addTitle(Agent agent);

// A test waits up to 30 checks, 0.1 s apart, for a report heard no earlier than 1 s before it
// started.
inline constexpr int testChecks = 30;
inline constexpr std::chrono::milliseconds testPause{100};
bool testArrived(std::optional<Timestamp> lastHeard, Timestamp started);
inline constexpr std::string_view arrived = "It arrived.";
inline constexpr std::string_view nothingArrived = "Nothing arrived. Try Remove, then Set Up again.";

}  // namespace brindlet::AgentRowTexts
