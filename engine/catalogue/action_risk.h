#pragma once
// What an action means for the person, stated beside its descriptor: the row a macro's review
// shows for its steps (how much it weighs, and the sentence), whether it reads the person's
// data, types, sends data out or takes a place in a text setting, and the permissions the
// desktop must grant for it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/step.h"

namespace brindlet {

// A permission the desktop grants, in the order the lists show them. Automation names an app,
// which the steps that need it say in their settings: no action states it.
enum class PermissionKind { automation, accessibility, inputMonitoring, calendars, location, notifications };

// What a step's row in the review says it does: runs code, changes something, or reaches out.
enum class RiskLevel { code, changes, reaches };

struct RiskRow {
  std::string title;
  std::string detail;
  RiskLevel level = RiskLevel::changes;
};

// The review's row for a step of the action. Made with none() when the action deserves none;
// a default-made statement is "not stated", which the catalogue's check refuses.
class RiskStatement {
 public:
  using Rule = std::function<std::optional<RiskRow>(const Step&)>;

  RiskStatement() = default;
  static RiskStatement none();
  // A row whose detail is the text of one setting (an empty key: no detail).
  static RiskStatement row(std::string title, std::string_view detailKey, RiskLevel level);
  // A row the step's settings decide, or none.
  static RiskStatement rule(Rule rule);

  bool isStated() const { return stated_; }
  // The row for the step; none when the statement says none or says nothing.
  std::optional<RiskRow> rowFor(const Step& step) const;

 private:
  bool stated_ = false;
  Rule rule_;
};

struct ActionRisk {
  RiskStatement review{};
  // Reads a file, a folder, the clipboard or a window: what it reads could be sent on.
  bool readsPersonalData = false;
  // Types or presses keys into whatever is in front.
  bool types = false;
  std::vector<PermissionKind> permissions{};
  // Sends what its settings hold to another computer (a web request): beside a step that reads
  // the person's data, what was read could go with it. Stated, yes or no, by every action with
  // a setting for a web address; unstated reads as no.
  std::optional<bool> sendsData{};
  // The keys of its text settings that name a file, a folder or a link to open, where a text
  // made of values could name any place (a file setting names one by its kind). Stated, empty
  // for none, by every action with a text setting for a path or a web address; unstated reads
  // as none.
  std::optional<std::vector<std::string>> placeSettings{};

  // For an action whose review row runs code: what the agents' safety review says it does,
  // after "It " ("runs a Shortcut"); empty: the row's title, begun in lower case.
  std::string whatCodeDoes{};

  bool sends() const { return sendsData.value_or(false); }
  bool namesAPlace(std::string_view key) const;

  // An action that deserves no row, reads and types nothing and needs no permission. What it
  // sends and which text settings name a place stay unstated: an action with settings for
  // those says so itself.
  static ActionRisk none() { return {.review = RiskStatement::none()}; }
};

}  // namespace brindlet
