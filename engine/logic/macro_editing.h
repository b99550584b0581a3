#pragma once
// The edits by which a macro's tree of steps changes: adding, removing, moving, shifting,
// duplicating and renaming steps, with the rules that keep step names usable in references
// and unique within the macro. None of them fails: an edit that does not find what it is
// asked for leaves the macro as it was.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/uuid.h"
#include "catalogue/registry.h"
#include "model/macro.h"
#include "model/reference_roots.h"

namespace brindlet {

// Names a step may not take as they are, because they are roots of references (capitals
// matter).
inline constexpr auto reservedNames = ReferenceRoots::reservedStepNames;

// A usable step name: letters, digits and "_", not beginning with a digit, not reserved.
std::string sanitizeName(std::string_view text);
// The prefix followed by the first number from 1 that no step of the macro (but the excluded
// one) has as its name. The prefix is used as it is.
std::string uniqueStepName(const Macro& macro, std::string_view prefix,
                           std::optional<Uuid> excluding = std::nullopt);

// A new step of the action type with the descriptor's defaults and a fresh name, appended to
// the top-level steps or to the parent's branch. Nothing when the catalogue lacks the type;
// the step, though not added, when no step has the parent's id.
std::optional<Step> addStep(Macro& macro, std::string_view type, const Registry& registry,
                            std::optional<Uuid> parent = std::nullopt,
                            Branch branch = Branch::main);
void removeStep(Macro& macro, Uuid id);
// Moves the step directly before the target, in the target's list.
void moveStepBefore(Macro& macro, Uuid id, Uuid target);
// A step dropped onto another: after it when the step came earlier, else before it.
void moveStepOnto(Macro& macro, Uuid id, Uuid target);
// Moves the step to the end of the top-level list, or of the parent's branch.
void moveStepToEnd(Macro& macro, Uuid id, std::optional<Uuid> parent,
                   Branch branch);
// Swaps the step with the top-level step offset places away.
void shiftStep(Macro& macro, Uuid id, int offset);
// A copy of the step and everything nested in it, with new ids and names, placed directly
// after it. References inside the copies are not rewritten.
std::optional<Step> duplicateStep(Macro& macro, Uuid id, const Registry& registry);
// Gives the step the sanitised, de-duplicated name and rewrites every step's references to
// its old name. Names are the same under canonical equivalence: a name the step already has,
// spelled another way, changes nothing. Returns the name the step has then, or the wanted text
// when no step has the id.
std::string renameStep(Macro& macro, Uuid id, std::string_view wanted);

}  // namespace brindlet
