/*
 * Turns an agent's setup status into what its row shows: a label, the buttons on offer and the
 * sentences around them. The functions keep no state; status and buttons switch over the same
 * cases and have to stay in step, so that the label explains the actions beside it. The row passes
 * in the times, and testArrived decides from them whether a test's report counts.
 */
#include "core/settings/agent_row_texts.h"

#include "base/app_info.h"
#include "base/relative_time.h"
#include "core/linux_wording.h"

namespace brindlet::AgentRowTexts {

namespace {

std::string named(Agent agent) { return std::string(AgentInstaller::displayName(agent)); }
std::string app() { return std::string(AppInfo::name); }

}  // namespace

// Whether the agent is present matters only when nothing is set up; the other states are shown
// even if its folder is gone. A conflict has no fixed sentence and shows the status's own text.
Label status(Agent agent, const AgentSetup::Status& status, bool present) {
  using Case = AgentSetup::Status::Case;
  switch (status.statusCase()) {
    case Case::notSetUp:
      if (!present) return {named(agent) + std::string(LinuxWording::notInstalled), "questionmark.circle", std::nullopt};
      return {"Not connected yet. " + named(agent) + " needs to be told to report to " + app() + ".", "link",
              std::nullopt};
    case Case::setUp: return {"Connected to " + named(agent), "checkmark.circle.fill", Theme::ThemeColor::green};
    case Case::outdated:
      return {app() + " has moved since this was set up, so it needs updating", "exclamationmark.triangle.fill",
              Theme::ThemeColor::orange};
    case Case::conflict: return {status.text(), "exclamationmark.triangle.fill", Theme::ThemeColor::orange};
  }
  // An empty label for a value outside the cases above.
  return {};
}

// An absent agent offers nothing to set up, and a conflict offers no button, leaving the file to
// the person. Setting up and updating both use confirm, while removing has its own action. Only
// the Set Up button is prominent.
std::vector<Button> buttons(Agent agent, const AgentSetup::Status& status, bool present) {
  using Case = AgentSetup::Status::Case;
  switch (status.statusCase()) {
    case Case::notSetUp:
      if (!present) return {};
      return {{"Set Up\u2026", Button::Action::confirm, true}};
    case Case::outdated: return {{"Update\u2026", Button::Action::confirm}, {"Remove", Button::Action::remove}};
    case Case::setUp: return {{"Remove from " + named(agent), Button::Action::remove}};
    case Case::conflict: return {};
  }
  return {};
}

// An outdated setup doesn't count, so its row offers Update before any test.
bool showsTest(const AgentSetup::Status& status) { return status.statusCase() == AgentSetup::Status::Case::setUp; }

std::string testHelp(Agent agent) {
  return "Sends a pretend \u201c" + named(agent) + " needs you\u201d the way " + named(agent) +
         " would. Macros that start from it will run.";
}

// Without a time the sentence says when to expect a report, so that silence after setup isn't
// taken for a failure.
std::string heard(Agent agent, std::optional<Timestamp> lastHeard, Timestamp now) {
  if (!lastHeard) return "Nothing heard from " + named(agent) + " yet. It reports when it finishes or needs you.";
  return "Last heard from " + named(agent) + " " + relativeTime(*lastHeard, now, RelativeStyle::named) + ".";
}

std::string sheetTitle(Agent agent) { return "Connect " + named(agent); }

// The sentence promises that the rest of the file is kept and a copy is made, so it must change
// along with what the installer does.
std::string sheetExplanation(Agent agent) {
  return "This adds the following to " + named(agent) + "'s settings file, " +
         std::string(AgentInstaller::shownPath(agent)) + ". It tells " + named(agent) + " to let " + app() +
         " know when it needs you or has finished. Nothing else in the file is changed, and a copy of the file as "
         "it is now is kept beside it.";
}

std::string sheetNote(Agent agent) {
  // Claude has its own note; any other value gets the Codex text, so a further agent would need a
  // branch here.
  if (agent == Agent::claude) {
    return "The settings file is rewritten in a standard layout, so its keys may end up in a different order. "
           "Sessions already open may need restarting to pick it up.";
  }
  return "Codex can report to only one program at a time. Sessions already open may need restarting to pick it up.";
}

std::string addTitle(Agent agent) { return "Add to " + named(agent); }

// The bound is inclusive. For a test started at 12:00:05.0, a report at 12:00:04.0 counts and one
// at 12:00:03.9 doesn't. With nothing heard the answer is false.
bool testArrived(std::optional<Timestamp> lastHeard, Timestamp started) {
  return lastHeard && *lastHeard >= started - std::chrono::seconds(1);
}

}  // namespace brindlet::AgentRowTexts
