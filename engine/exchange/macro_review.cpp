/*
 * Flattens a macro into rows and, given the macro it would replace, marks how each row differs.
 * outlineOf() builds both sides; settle() and settleSteps() then take each old row out of a
 * working list as a new row claims it, and what is left over is appended as removed. Matching goes
 * by type, settings and step name, not by id, because an imported macro has new ids.
 */
#include "exchange/macro_review.h"

#include <algorithm>
#include <functional>

#include "text/text.h"

namespace brindlet::MacroReview {
namespace {

bool sameText(const std::string& a, const std::string& b) { return text::canonicallyEqual(a, b); }

// Two absent values are equal, but an absent one differs from an empty dictionary.
bool sameOptionalParams(const std::optional<Value::Dict>& a, const std::optional<Value::Dict>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || sameParams(*a, *b);
}

Row itemRow(Uuid id, Kind kind, const std::string& type, const Value::Dict& params) {
  Row row;
  row.id = id;
  row.kind = kind;
  row.type = type;
  row.params = params;
  return row;
}

// Depth first, each step before its branches. Step A with child B and else-children C and D gives
// A at depth 0, then B, C and D at depth 1, with startsOtherwise on C alone.
void stepRows(const std::vector<Step>& steps, int depth, bool otherwise, std::vector<Row>& out) {
  for (std::size_t position = 0; position < steps.size(); ++position) {
    const Step& step = steps[position];
    Row row = itemRow(step.id, Kind::step, step.type, step.params);
    row.name = step.name;
    row.label = step.label;
    row.depth = depth;
    row.startsOtherwise = position == 0 && otherwise;
    out.push_back(std::move(row));
    stepRows(step.children, depth + 1, false, out);
    stepRows(step.elseChildren, depth + 1, true, out);
  }
}

Outline outlineOf(const Macro& macro) {
  Outline outline;
  for (const TriggerConfig& trigger : macro.triggers) {
    outline.triggers.push_back(itemRow(trigger.id, Kind::trigger, trigger.type, trigger.params));
  }
  for (const ConditionConfig& condition : macro.conditions) {
    Row row = itemRow(condition.id, Kind::condition, condition.type, condition.params);
    row.negated = condition.negate;
    outline.conditions.push_back(std::move(row));
  }
  stepRows(macro.actions, 0, false, outline.steps);
  return outline;
}

// Takes the first old row that fits out of the working list.
std::optional<Row> takeFirst(std::vector<Row>& old, const std::function<bool(const Row&)>& fits) {
  auto found = std::find_if(old.begin(), old.end(), fits);
  if (found == old.end()) return std::nullopt;
  Row taken = std::move(*found);
  // Erasing the row means it can answer for one new row only: two identical new triggers against a
  // single old one leave the second without an exact match.
  old.erase(found);
  return taken;
}

void appendRemoved(std::vector<Row>& rows, std::vector<Row> left) {
  for (Row& row : left) {
    row.change = Change::removed;
    rows.push_back(std::move(row));
  }
}

// Marks trigger or condition rows against the old ones of the same kind.
void settle(std::vector<Row>& rows, std::vector<Row> old) {
  for (Row& row : rows) {
    const auto same = [&row](const Row& o) {
      return o.type == row.type && sameParams(o.params, row.params) && o.negated == row.negated;
    };
    if (takeFirst(old, same)) continue;
    // With no exact match, an old row of the same type counts as the earlier form: a delay going
    // from 5 to 10 is marked changed, with 5 in previous. A condition whose negation alone flipped
    // also lands here.
    if (std::optional<Row> earlier = takeFirst(old, [&row](const Row& o) { return o.type == row.type; })) {
      row.change = Change::changed;
      row.previous = earlier->params;
    } else {
      row.change = Change::added;
    }
  }
  appendRemoved(rows, std::move(old));
}

void settleSteps(std::vector<Row>& rows, std::vector<Row> old) {
  for (Row& row : rows) {
    if (std::optional<Row> earlier =
            takeFirst(old, [&row](const Row& o) { return sameText(o.name, row.name); })) {
      const bool sameSettings = sameParams(earlier->params, row.params);
      if (earlier->type != row.type || !sameSettings || earlier->depth != row.depth ||
          earlier->startsOtherwise != row.startsOtherwise || !sameText(earlier->label, row.label)) {
        row.change = Change::changed;
        // previous is kept only when the type is the same and the settings differ; a step that
        // merely moved from depth 0 to 1 is changed without it.
        if (earlier->type == row.type && !sameSettings) row.previous = earlier->params;
      }
      continue;
    }
    const auto renamed = [&row](const Row& o) {
      return o.type == row.type && sameParams(o.params, row.params);
    };
    // No old step has this name, so one with the same type and settings is taken as this step
    // renamed. Claiming it keeps the old name from being listed as removed.
    if (!takeFirst(old, renamed)) row.change = Change::added;
  }
  // Removed steps are listed after all the new ones, away from their old parents, so their former
  // depth and branch would tie them to the wrong step.
  for (Row& row : old) {
    row.depth = 0;
    row.startsOtherwise = false;
  }
  appendRemoved(rows, std::move(old));
}

}  // namespace

bool operator==(const Row& a, const Row& b) {
  return a.id == b.id && a.kind == b.kind && a.type == b.type && a.name == b.name &&
         a.label == b.label && sameParams(a.params, b.params) && a.depth == b.depth &&
         a.startsOtherwise == b.startsOtherwise && a.negated == b.negated && a.change == b.change &&
         sameOptionalParams(a.previous, b.previous);
}

std::vector<Row> Outline::all() const {
  std::vector<Row> rows = triggers;
  rows.insert(rows.end(), conditions.begin(), conditions.end());
  rows.insert(rows.end(), steps.begin(), steps.end());
  return rows;
}

std::size_t Outline::changes() const {
  const auto changed = [](const Row& row) { return row.change != Change::same; };
  return static_cast<std::size_t>(std::count_if(triggers.begin(), triggers.end(), changed) +
                                  std::count_if(conditions.begin(), conditions.end(), changed) +
                                  std::count_if(steps.begin(), steps.end(), changed));
}

Outline outline(const Macro& macro, const Macro* replacing) {
  Outline result = outlineOf(macro);
  if (replacing == nullptr) return result;
  Outline old = outlineOf(*replacing);
  settle(result.triggers, std::move(old.triggers));
  settle(result.conditions, std::move(old.conditions));
  settleSteps(result.steps, std::move(old.steps));
  return result;
}

}  // namespace brindlet::MacroReview
