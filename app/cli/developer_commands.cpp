/*
 * Runs the drawing commands by looking up a function in the application module and calling it with
 * plain C arguments. A module or function that can't be had shows up as a BrindletError, which
 * each command turns into a message and status 1.
 */
#include "cli/developer_commands.h"

#include <array>

#include "application_entry.h"
#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "base/program_module.h"
#include "console/output.h"
#include "developer_entry.h"

namespace brindlet::cli {

using console::writeLine;

namespace {

// The cast can't check the signature, so Entry and symbol have to be a matching pair, such as
// WriteIconSet with writeIconSetSymbol.
template <class Entry>
Entry* moduleEntry(const char* symbol) {
  return reinterpret_cast<Entry*>(ProgramModule::entry(applicationModuleFile, symbol, "application module"));
}

}  // namespace

int icon(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) {
    writeLine(stdout, "Usage: " + std::string(AppInfo::name) + " icon out.iconset");
    return 64;
  }
  std::string failure;
  try {
    // Filled with zeros, so a failure that writes no message still reads as an empty string.
    std::array<char, 1024> message{};
    if (moduleEntry<WriteIconSet>(writeIconSetSymbol)(arguments.front().c_str(), message.data(), message.size())) {
      return 0;
    }
    failure = message.data();
  } catch (const BrindletError& error) {
    failure = error.what();
  }
  writeLine(stdout, "Couldn't write the icons: " + failure);
  return 1;
}

int demo(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    writeLine(stdout, "Usage: " + std::string(AppInfo::name) + " demo <folder of app icons> [dark]");
    return 64;
  }
  // The pointers borrow from arguments, which outlives the call.
  std::vector<const char*> texts;
  for (const auto& argument : arguments) texts.push_back(argument.c_str());
  try {
    return moduleEntry<OpenDemo>(demoSymbol)(texts.data(), static_cast<int>(texts.size()));
  } catch (const BrindletError& error) {
    writeLine(stdout, std::string("Couldn't open the demo: ") + error.what());
    return 1;
  }
}

// Even an empty list goes to the module, whose status is returned unchanged.
int snapshot(const std::vector<std::string>& arguments) {
  std::vector<const char*> texts;
  for (const auto& argument : arguments) texts.push_back(argument.c_str());
  try {
    return moduleEntry<DrawSnapshot>(snapshotSymbol)(texts.data(), static_cast<int>(texts.size()));
  } catch (const BrindletError& error) {
    writeLine(stdout, std::string("Couldn't draw: ") + error.what());
    return 1;
  }
}

}  // namespace brindlet::cli
