#pragma once
// The order of the macro list, kept apart from the macro files as the list of ids in display
// order ("order.json", a compact JSON array of upper-case UUID texts). Only functions: the
// caller holds the current order, and none of them reports a failure.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/uuid.h"
#include "model/macro.h"

namespace brindlet::MacroOrder {

// The macros sorted by their ids' first positions in the order; macros the order lacks come
// last, in the order given.
std::vector<Macro> arranged(std::vector<Macro> macros, const std::vector<Uuid>& order);

// The dragged macro taken out and put where the target was, in the target's folder. Unchanged
// when both are the same or either is not in the list.
std::vector<Macro> movedOnto(std::vector<Macro> macros, const Uuid& dragged, const Uuid& target);

// The dragged macro put into the folder, before the first other macro of that folder (at the
// end when there is none). Unchanged when it is not in the list.
std::vector<Macro> movedToStartOf(std::vector<Macro> macros, const Uuid& dragged, std::string_view folder);

// The order a file's JSON holds; nothing when it is not an array of strings. Strings that are
// no UUID are passed over.
std::optional<std::vector<Uuid>> decode(const Value& json);
// The saved order; empty when the file is missing or decode takes nothing from it.
std::vector<Uuid> load(const std::filesystem::path& file);

// The order as the file holds it.
std::string text(const std::vector<Uuid>& order);
// Writes the order atomically, creating the folder; a failure leaves the old file.
void save(const std::vector<Uuid>& order, const std::filesystem::path& file);

}  // namespace brindlet::MacroOrder
