// Macro documents from outside (files, agents): anything either reads or fails with a
// sentence, and a macro that was read is written and read back whole.
#include <cstdlib>

#include "base/brindlet_error.h"
#include "model/macro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  Macro macro;
  try {
    macro = Macro::fromJson(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const BrindletError&) {
    return 0;
  }
  if (!(Macro::fromJson(macro.toJson()) == macro)) std::abort();
  return 0;
}
