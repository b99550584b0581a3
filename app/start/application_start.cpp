#include "start/application_start.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "application_entry.h"
#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "base/program_module.h"
#include "bus/application_name.h"
#include "bus/session_bus.h"
#include "console/output.h"
#include "text/url.h"

namespace brindlet::ApplicationStart {

namespace {

namespace fs = std::filesystem;

constexpr auto claimFor = std::chrono::milliseconds(3000);
constexpr auto claimEvery = std::chrono::milliseconds(200);

void sayAndFail(const std::string& sentence) { console::writeLine(stderr, sentence); }

bool hasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// A file link for an absolute path: every byte but the unreserved ones and "/" percent-encoded.
std::string fileLink(const std::string& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string link = "file://";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      link += static_cast<char>(c);
    } else {
      link += '%';
      link += hex[c >> 4];
      link += hex[c & 15];
    }
  }
  return link;
}

std::string where(std::optional<int> owner) {
  if (!owner) return "elsewhere";
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/" + std::to_string(*owner) + "/exe", error);
  return error || executable.empty() ? "elsewhere" : executable.string();
}

// Hands the links to the copy that owns the name; without links it is asked to come forward
// instead, so that opening a link raises no window. False when the owner didn't answer: it is
// quitting, or not yet serving.
bool handOver(ApplicationName& name, const std::vector<std::string>& arguments) {
  const std::string bundleID(AppInfo::bundleID);
  const std::vector<std::string> uris = links(arguments);
  try {
    if (uris.empty()) {
      name.activate(bundleID);
    } else {
      name.open(bundleID, uris);
    }
  } catch (const BrindletError&) {
    return false;
  }
  std::string message = alreadyRunning(where(name.ownerProcess(bundleID)));
  message.pop_back();  // its line break: writeLine ends the line
  console::writeLine(stderr, message);
  return true;
}

int runModule(ApplicationName name, const std::vector<std::string>& arguments) {
  const fs::path module = ProgramModule::path(applicationModuleFile);
  void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto* entry = library == nullptr ? nullptr
                                   : reinterpret_cast<RunApplication*>(dlsym(library, runApplicationSymbol));
  if (entry == nullptr) {
    const char* why = dlerror();
    sayAndFail(std::string(AppInfo::name) + " can't start: its application module couldn't be loaded (" +
               (why != nullptr ? why : module.string()) + ").");
    return 1;
  }
  const std::vector<std::string> uris = links(arguments);
  std::vector<const char*> texts;
  for (const auto& uri : uris) texts.push_back(uri.c_str());
  HeldMessages* held = name.held();
  return entry(name.release(), held, texts.data(), static_cast<int>(texts.size()));
}

}  // namespace

std::vector<std::string> links(const std::vector<std::string>& arguments) {
  std::vector<std::string> result;
  for (const auto& argument : arguments) {
    if (auto link = Url::parse(argument); link && link->hasScheme()) {
      result.push_back(argument);
      continue;
    }
    std::error_code error;
    if (argument.empty() || argument.front() == '-' || !fs::exists(argument, error)) continue;
    result.push_back(fileLink(fs::absolute(argument, error).lexically_normal().string()));
  }
  return result;
}

std::string alreadyRunning(const std::string& where) {
  return std::string(AppInfo::name) + " is already running from " + where + ", so this copy quits.\n";
}

int run(const std::vector<std::string>& arguments) {
  if (!hasDisplay()) {
    sayAndFail(std::string(AppInfo::name) + " can't start without a display.");
    return 1;
  }
  std::optional<ApplicationName> name;
  try {
    name.emplace(ApplicationName::connect());
  } catch (const BrindletError&) {
    sayAndFail(std::string(AppInfo::name) + " can't start without a session bus.");
    return 1;
  }
  const std::string bundleID(AppInfo::bundleID);
  try {
    // An agent's run request sent the moment the name is owned waits on this connection until
    // the application reads it.
    name->hold(postedRule(AppInfo::agentRunRequest));
  } catch (const BrindletError& error) {
    sayAndFail(std::string(AppInfo::name) + " can't start: " + error.description() + ".");
    return 1;
  }
  const auto deadline = std::chrono::steady_clock::now() + claimFor;
  for (;;) {
    bool claimed = false;
    try {
      claimed = name->claim(bundleID);
    } catch (const BrindletError& error) {
      sayAndFail(std::string(AppInfo::name) + " can't start: " + error.description() + ".");
      return 1;
    }
    if (claimed) return runModule(std::move(*name), arguments);
    // A running copy that answers takes over at once; one that is quitting is waited for.
    if (handOver(*name, arguments)) return 0;
    if (std::chrono::steady_clock::now() >= deadline) {
      sayAndFail(std::string(AppInfo::name) + " can't start: the copy that is running doesn't answer.");
      return 1;
    }
    std::this_thread::sleep_for(claimEvery);
  }
}

}  // namespace brindlet::ApplicationStart
