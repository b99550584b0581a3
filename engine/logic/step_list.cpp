/*
 * Walks and edits a tree of steps in which each step holds two nested lists, children and
 * elseChildren. The reading functions and update recurse through both; remove, insert and shift
 * first ask owner for the list and index of a step and then change that one list. An id that isn't
 * found leaves the tree as it was.
 */
#include "logic/step_list.h"

#include <algorithm>
#include <utility>

namespace brindlet::StepList {

namespace {

// The list that holds the step with the id directly, and the step's position in it; level
// first.
std::pair<std::vector<Step>*, std::size_t> owner(std::vector<Step>& steps, Uuid id) {
  // This whole list is checked before any descent, so with a repeated id a step here wins over one
  // nested in an earlier step.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].id == id) return {&steps, i};
  }
  for (Step& step : steps) {
    for (std::vector<Step>* nested : {&step.children, &step.elseChildren}) {
      if (auto found = owner(*nested, id); found.first) return found;
    }
  }
  return {nullptr, 0};
}

}  // namespace

std::vector<Step> flattened(const std::vector<Step>& steps) {
  std::vector<Step> out;
  // A step A with a child B gives A (still holding B) and then B again, so deep trees are copied
  // many times over.
  visit(steps, [&out](const Step& step) { out.push_back(step); });
  return out;
}

Flat inOrder(const std::vector<Step>& steps) {
  Flat out;
  visit(steps, [&out](const Step& step) { out.emplace_back(step); });
  return out;
}

void visit(const std::vector<Step>& steps, const std::function<void(const Step&)>& each) {
  for (const Step& step : steps) {
    each(step);
    visit(step.children, each);
    visit(step.elseChildren, each);
  }
}

const Step* find(const std::vector<Step>& steps, Uuid id) {
  for (const Step& step : steps) {
    if (step.id == id) return &step;
    if (const Step* inside = find(step.children, id)) return inside;
    if (const Step* inside = find(step.elseChildren, id)) return inside;
  }
  return nullptr;
}

std::optional<Step> remove(std::vector<Step>& steps, Uuid id) {
  auto [list, index] = owner(steps, id);
  if (!list) return std::nullopt;
  // Moved out before the erase, which destroys or overwrites that place in the list.
  Step removed = std::move((*list)[index]);
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
  return removed;
}

bool insert(std::vector<Step>& steps, Step step, Uuid nextTo, bool after) {
  auto [list, index] = owner(steps, nextTo);
  if (!list) return false;
  // Inserting after the last step gives an index equal to the size, which appends.
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(index + (after ? 1 : 0)),
               std::move(step));
  return true;
}

bool shift(std::vector<Step>& steps, Uuid id, int offset) {
  auto [list, index] = owner(steps, id);
  if (!list) return false;
  // Signed arithmetic, so that index 0 with offset -1 gives -1 and fails the range check instead
  // of wrapping round.
  const auto target = static_cast<long long>(index) + offset;
  if (target >= 0 && target < static_cast<long long>(list->size())) {
    // A swap, not a rotation: moving A by 2 in A, B, C gives C, B, A.
    std::swap((*list)[index], (*list)[static_cast<std::size_t>(target)]);
  }
  return true;
}

bool update(std::vector<Step>& steps, Uuid id, const std::function<void(Step&)>& change) {
  for (Step& step : steps) {
    if (step.id == id) {
      // The walk ends here, so change may freely edit the step's nested lists or its id.
      change(step);
      return true;
    }
    if (update(step.children, id, change) || update(step.elseChildren, id, change)) return true;
  }
  return false;
}

std::vector<Step> mapParams(const std::vector<Step>& steps,
                            const std::function<Value(const Value&)>& transform) {
  std::vector<Step> out;
  out.reserve(steps.size());
  for (const Step& step : steps) {
    Step copy = step;
    for (auto& [key, value] : copy.params) value = transform(value);
    // The copy already holds the nested steps untransformed; these two lines replace them. Ids
    // stay the same.
    copy.children = mapParams(step.children, transform);
    copy.elseChildren = mapParams(step.elseChildren, transform);
    out.push_back(std::move(copy));
  }
  return out;
}

void renewIds(std::vector<Step>& steps) {
  for (Step& step : steps) {
    // Only the id field changes; an old id held in a step's params is not rewritten.
    step.id = Uuid::random();
    renewIds(step.children);
    renewIds(step.elseChildren);
  }
}

}  // namespace brindlet::StepList
