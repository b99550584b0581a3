// Templates and shell scripts with references: parsing, resolving and quoting never fail
// except with a sentence.
#include "base/brindlet_error.h"
#include "builtins/shell_quoting.h"
#include "fuzz_input.h"
#include "model/template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  const auto parts = fuzz::fields(data, size, 2);
  const std::string value(parts[0]);
  const Value::Lookup lookup = [&value](const Value::Path& path) {
    if (path.size() > 1) throw BrindletError::unresolvedReference(path.front());
    return Value(value);
  };
  try {
    Template(parts[1]).resolve(lookup);
    Template::pieces(parts[1]);
    ShellQuoting::resolve(parts[1], lookup);
  } catch (const BrindletError&) {
  }
  return 0;
}
