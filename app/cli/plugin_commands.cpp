/*
 * Sends one plugin event over the session bus, or checks a manifest and lists what it offers. emit
 * checks every argument and builds the JSON before it opens the bus, so bad input never sends part
 * of an event. validate reports a manifest's problems on standard output as its result, while a
 * file it can't read is a failure on standard error.
 */
#include "cli/plugin_commands.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <exception>

#include "bus/session_bus.h"
#include "cli/cli.h"
#include "console/output.h"
#include "base/brindlet_error.h"
#include "model/template.h"
#include "plugins/plugin_manifest.h"
#include "plugins/plugin_protocol.h"
#include "process/child_process.h"
#include "base/atomic_file.h"

namespace brindlet::cli {

using console::writeLine;
using console::fail;

namespace {

// Posts the event and waits until it has left this process: a message sent right before a
// process exits can otherwise be lost.
void postEvent(const std::string& json) {
  // A loop of its own, run only in this function: the bus makes progress only while run_one is
  // called below.
  asio::io_context io;
  std::shared_ptr<Bus> bus = openSessionBus(io.get_executor());
  bus->post(std::string(PluginProtocol::event), json);
  std::exception_ptr failure;
  bool done = false;
  // The handler writes to failure and done by reference, so this function must not return before
  // it has run. Waiting for done, not for the loop to run dry, ends the wait even if the bus still
  // has work pending there.
  asio::co_spawn(io, bus->flush(), [&](std::exception_ptr error) {
    failure = error;
    done = true;
  });
  while (!done) io.run_one();
  // Rethrown here so that emit can report a failed flush like a bus that couldn't be opened.
  if (failure) std::rethrow_exception(failure);
}

// The first field that is set decides, in this order; an action with none of the three is left to
// the running app.
std::string howItRuns(const PluginManifest::Action& action) {
  if (action.command) return "runs a command";
  if (action.open) return "opens a URL";
  if (action.applescript) return "runs AppleScript";
  return "asks the running app";
}

}  // namespace

int emit(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    console::writeLines(stderr, usage());
    return 64;
  }

  // At the first point, empty pieces dropped: ".finished" and "backup." are one piece.
  const std::string& target = arguments.front();
  const std::size_t point = target.find('.');
  const std::string plugin = target.substr(0, point);
  // "backup.disk.full" splits into "backup" and "disk.full". Without a point the whole word is the
  // plugin and the event is empty.
  const std::string event = point == std::string::npos ? std::string() : target.substr(point + 1);
  if (!PluginManifest::isValidID(plugin) || !Template::isIdentifier(event)) {
    return fail("Expected <plugin>.<event>, for example backup.finished", 64);
  }

  Value::Dict payload;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& pair = arguments[i];
    // Only the first "=" divides, so "note=a=b" gives the key "note" and the value "a=b".
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos || !Template::isIdentifier(pair.substr(0, equals))) {
      return fail("Expected key=value, got \u201C" + pair + "\u201D", 64);
    }
    // A key given twice keeps its last value. "files=120" is stored as a number, "note=done" as
    // text.
    payload.insert_or_assign(pair.substr(0, equals),
                             Value::inferred(std::string_view(pair).substr(equals + 1)));
  }

  std::string json;
  try {
    json = PluginEventMessage{plugin, event, std::move(payload)}.json();
  } catch (const std::exception&) {
    return 70;
  }
  try {
    postEvent(json);
  } catch (const std::exception& error) {
    return fail(error.what(), 70);
  }
  return 0;
}

int validate(const std::optional<std::string>& path) {
  if (!path) return fail("Couldn't read a manifest: give its path", 66);
  // The read is limited to largestFile, and a leading tilde is expanded; the message below still
  // shows the path as it was typed.
  const std::optional<std::string> bytes = AtomicFile::read(expandingTilde(*path), PluginManifest::largestFile);
  if (!bytes) return fail("Couldn't read " + *path, 66);

  PluginManifest manifest;
  try {
    // Invalid carries a list of problems and is caught first, to print one line for each; other
    // errors give a single line. Both end with 65.
    manifest = PluginManifest::load(*bytes);
  } catch (const PluginManifest::Invalid& invalid) {
    for (const std::string& problem : invalid.problems()) writeLine(stdout, "Problem: " + problem);
    return 65;
  } catch (const std::exception& error) {
    writeLine(stdout, std::string("Problem: ") + error.what());
    return 65;
  }

  writeLine(stdout, "OK: \u201C" + manifest.name + "\u201D (" + manifest.id + ") with " +
                        std::to_string(manifest.events.size()) + " trigger(s) and " +
                        std::to_string(manifest.actions.size()) + " action(s)");
  for (const PluginManifest::Event& event : manifest.events) {
    writeLine(stdout, "  trigger  " + manifest.id + "." + event.key + "  " + event.name);
  }
  for (const PluginManifest::Action& action : manifest.actions) {
    writeLine(stdout, "  action   " + manifest.id + "." + action.key + "  " + action.name + "  (" +
                          howItRuns(action) + ")");
  }
  return 0;
}

}  // namespace brindlet::cli
