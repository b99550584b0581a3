// JSON text from outside: anything either reads or fails with a sentence, and what was read is
// written back and read again as the same value.
#include <cstdlib>

#include "base/brindlet_error.h"
#include "model/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  Value value;
  try {
    value = json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const BrindletError&) {
    return 0;
  }
  if (json::parse(json::write(value)) != value) std::abort();
  return 0;
}
