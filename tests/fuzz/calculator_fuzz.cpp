// Calculator expressions: a number or a sentence, never a crash.
#include "base/brindlet_error.h"
#include "logic/calculator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    brindlet::Calculator::evaluate(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const brindlet::BrindletError&) {
  }
  return 0;
}
