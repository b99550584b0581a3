// Macro documents from outside (files, agents): anything either reads or fails with a
// sentence, a macro that was read is written and read back whole, and a glance at its own
// name and id (finding macros by name) agrees with reading it whole.
#include <array>
#include <cstdlib>

#include "base/brindlet_error.h"
#include "model/json.h"
#include "model/json_members.h"
#include "model/macro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Macro macro;
  try {
    macro = Macro::fromJson(text);
  } catch (const BrindletError&) {
    return 0;
  }
  if (!(Macro::fromJson(macro.toJson()) == macro)) std::abort();

  static constexpr std::array<std::string_view, 2> keys{"id", "name"};
  const auto members = json::topLevelMembers(text, keys);
  if (!members) return 0;
  const std::array<std::string, 2> whole{macro.id.string(), macro.name};
  for (std::size_t index = 0; index < keys.size(); ++index) {
    if (!(*members)[index]) continue;
    const Value value = json::parse(*(*members)[index]);  // read whole, so it reads alone too
    const std::string* glanced = value.stringPayload();
    if (glanced == nullptr) continue;
    const bool same = index == 0 ? Uuid::parse(*glanced) == macro.id : *glanced == whole[index];
    if (!same) std::abort();
  }
  return 0;
}
