#pragma once
// Searches and edits over a list of steps and everything nested in it. Two orders are used:
// pre-order (a step, its children, its Otherwise children, then the next step) for flattened,
// find and update; level first (the list's own steps before any nested list) for remove,
// insert and shift. With unique ids both find the same step.
#include <functional>
#include <optional>
#include <vector>

#include "base/uuid.h"
#include "model/step.h"

namespace brindlet::StepList {

// Every step of the tree in pre-order; each element still holds its nested lists.
std::vector<Step> flattened(const std::vector<Step>& steps);
// The same without copying a step, for reading a long list; valid until the list changes.
using Flat = std::vector<std::reference_wrapper<const Step>>;
Flat inOrder(const std::vector<Step>& steps);
// Calls each with every step of the tree in pre-order, copying none.
void visit(const std::vector<Step>& steps, const std::function<void(const Step&)>& each);
// The first step with the id in pre-order; valid until the list changes.
const Step* find(const std::vector<Step>& steps, Uuid id);
// Takes the step out of its list, with everything nested in it.
std::optional<Step> remove(std::vector<Step>& steps, Uuid id);
// Puts step directly before (or after) the step with the id nextTo, in that step's own list.
// False when no step has that id.
bool insert(std::vector<Step>& steps, Step step, Uuid nextTo, bool after);
// Swaps the step with the one offset places away in its own list, when there is one. True
// whenever the step was found, also when nothing moved.
bool shift(std::vector<Step>& steps, Uuid id, int offset);
// Applies change to the step with the id in place; false when no step has it.
bool update(std::vector<Step>& steps, Uuid id, const std::function<void(Step&)>& change);
// Gives every step of the tree a new id.
void renewIds(std::vector<Step>& steps);
// A copy of the tree with every top-level setting value of every step sent through transform.
std::vector<Step> mapParams(const std::vector<Step>& steps,
                            const std::function<Value(const Value&)>& transform);

}  // namespace brindlet::StepList
