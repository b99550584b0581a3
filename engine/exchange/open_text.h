#pragma once
// What a step's setting could say once the macro runs, worked out without running it: its text
// with the references whose values the macro itself fixes filled in (a variable it sets to
// plain text), and the others left open, since a trigger, an input or an earlier step fills
// them with anything. Pure computation.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/step_list.h"
#include "model/macro.h"

namespace brindlet::AgentSafety {

struct OffLimitsPlace {
  std::string fragment;  // lower case
  std::string description;
};

// A text as literal pieces around its open references, lower-cased, each shell-escaped space
// ("\ ") read as a space: one piece more than there are open references.
class OpenText {
 public:
  explicit OpenText(std::vector<std::string> pieces);
  // A text taken as it is, references and all.
  static OpenText literal(std::string_view text);

  bool isOpen() const { return pieces_.size() > 1; }
  // The literal text before the first open reference (the whole text when none is open).
  const std::string& start() const { return pieces_.front(); }
  // The first place whose fragment occurs in the literal text, or could occur once the open
  // references are filled in with the literal text taking part beyond a lone "/" (so
  // "{{folder}}h/id_ed25519" could name "/.ssh", while "{{folder}}/notes.txt" names nothing).
  const OffLimitsPlace* reaches(const std::vector<OffLimitsPlace>& places) const;
  // The first place whose fragment occurs whole in the literal text, whatever the open
  // references hold: for a text that is no path, where a reference is not read as one.
  const OffLimitsPlace* spells(const std::vector<OffLimitsPlace>& places) const;
  // Whether the literal start alone keeps the text inside a folder that holds no place of
  // the list: "~/Documents/{{name}}" does, "{{path}}", "~/{{name}}" and "~/.config/{{app}}" do
  // not.
  bool startRulesOut(const std::vector<OffLimitsPlace>& places) const;

 private:
  bool couldHold(std::string_view fragment) const;
  std::vector<std::string> pieces_;
};

// The values of the variables the macro sets to fixed text, by the references that read them:
// "{{name}}" and "{{step.value}}". A variable set to differing or open values stays open.
class KnownVariables {
 public:
  // The steps in the order they run (flattened).
  explicit KnownVariables(const StepList::Flat& steps);

  OpenText open(std::string_view text) const;

 private:
  std::optional<std::string> resolved(std::string_view text) const;
  void learn(const std::string& reference, std::optional<std::string> value);

  std::map<std::string, std::optional<std::string>, std::less<>> values_;
};

}  // namespace brindlet::AgentSafety
