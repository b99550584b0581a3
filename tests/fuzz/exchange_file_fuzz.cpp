// Exchange files and proposals from outside: each either reads or fails with a sentence, and a
// macro that was read can be written out again.
#include <string_view>

#include "base/brindlet_error.h"
#include "exchange/macro_exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    MacroExchange::import(bytes);
  } catch (const MacroExchange::Problem&) {
  }
  try {
    const MacroExchange::Proposal offered = MacroExchange::proposal(bytes);
    MacroExchange::propose(offered.macro, offered.replaces, offered.proposedBy.value_or(""));
    MacroExchange::exportMacro(offered.macro);
  } catch (const MacroExchange::Problem&) {
  } catch (const BrindletError&) {
    // a number that isn't finite can't be written
  }
  return 0;
}
