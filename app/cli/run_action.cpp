/*
 * Looks up one action by its type, turns the key=value words into its settings, awaits it and
 * prints its outputs as JSON. Usage errors return 64 before the action starts; an exception from
 * the action or from writing the result becomes a sentence on standard error and status 1.
 */
#include "cli/run_action.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "base/app_info.h"
#include "actions/system_items.h"
#include "catalogue/registry.h"
#include "console/output.h"
#include "model/json.h"
#include "model/value.h"
#include "root/composition.h"
#include "root/linux_system_services.h"

namespace brindlet::cli {

using console::writeLine;
using console::fail;

namespace {

// Unlike a normal run, this builds the whole catalogue, because it lists the types. Actions
// without a run function are left out, as runAction would refuse them.
std::string actionUsage() {
  const Registry registry = SystemItems::withSystem(Composition::linuxSystemServices());
  std::string types;
  for (const ActionDefinition& action : registry.actions()) {
    if (!action.run) continue;
    if (!types.empty()) types += ", ";
    types += action.descriptor.type;
  }
  return "Usage: " + std::string(AppInfo::name) +
         " run-action <type> [key=value ...]\nTypes: " + types;
}

}  // namespace

// The arguments are taken by value so that they live in the coroutine's frame: type refers into
// them and is still used after a caller's temporary would be gone.
asio::awaitable<int> runAction(std::vector<std::string> arguments) {
  if (arguments.empty()) {
    console::writeLines(stderr, actionUsage());
    co_return 64;
  }

  // Only the requested entry is looked up: a one-shot command builds no more of the catalogue.
  const std::string& type = arguments.front();
  // The services are passed as a function, which leaves it to the lookup whether to make them.
  const std::optional<ActionDefinition> action =
      SystemItems::action(type, [] { return Composition::linuxSystemServices(); });
  if (!action || !action->run) {
    co_return fail("\u201C" + type + "\u201D isn't an action that can be run on its own", 64);
  }

  Value::Dict raw;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& pair = arguments[i];
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos)
      co_return fail("Expected key=value, got \u201C" + pair + "\u201D", 64);
    // The last of several equal keys stands. The value is everything after the first "=", so it
    // may hold further ones.
    raw.insert_or_assign(pair.substr(0, equals),
                         Value::inferred(std::string_view(pair).substr(equals + 1)));
  }

  // Named rather than made inside the co_await: g++ 12 destroys such temporaries twice.
  Params params(std::move(raw), action->descriptor.params);
  ActionContext context{.macroName = "Command line", .stepName = type, .services = Composition::systemServices()};
  // Declared outside the try, since the text has to outlast the exception it is copied from.
  std::string failure;
  try {
    Value::Dict outputs = co_await action->run(std::move(params), std::move(context));
    // Written in pieces: a program's output may be large, and escaping makes it larger still.
    json::write(Value(std::move(outputs)), {.nonFiniteAsNull = true, .tooDeepAsNull = true},
                [](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stdout); });
    // Ends the JSON with its line break, as the pieces above are written without one.
    writeLine(stdout, "");
    co_return 0;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  co_return fail(std::move(failure), 1);
}

}  // namespace brindlet::cli
