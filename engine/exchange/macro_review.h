#pragma once
// The outline the person reviews before a macro from a file or an agent is added or replaces
// one they have: its triggers, conditions and steps as flat rows, each marked as the same,
// added, changed or removed compared with the macro it would replace. Pure computation.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/uuid.h"
#include "model/macro.h"

namespace brindlet::MacroReview {

enum class Kind { trigger, condition, step };
enum class Change { same, added, changed, removed };

struct Row {
  Uuid id;  // the trigger's, condition's or step's own id
  Kind kind = Kind::step;
  std::string type;
  std::string name;   // steps only
  std::string label;  // steps only
  Value::Dict params;
  int depth = 0;                  // steps: 0 at the top, one more inside each container
  bool startsOtherwise = false;   // the first step of an Otherwise branch
  bool negated = false;           // conditions only
  Change change = Change::same;
  std::optional<Value::Dict> previous;  // the replaced item's settings, on some changed rows

  friend bool operator==(const Row& a, const Row& b);
};

struct Outline {
  std::vector<Row> triggers;
  std::vector<Row> conditions;
  std::vector<Row> steps;

  // The triggers, then the conditions, then the steps.
  std::vector<Row> all() const;
  // How many rows are not the same as before (removed ones included).
  std::size_t changes() const;
  friend bool operator==(const Outline&, const Outline&) = default;
};

// The rows of macro; with a macro it replaces, each marked against that one's rows.
Outline outline(const Macro& macro, const Macro* replacing = nullptr);

}  // namespace brindlet::MacroReview
