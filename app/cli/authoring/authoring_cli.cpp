/*
 * Carries out the authoring commands: run() chooses by the first word, and each branch ends in
 * printed output and an exit status. Commands that need no catalogue are answered first; the rest
 * share one that registry() builds from the built-in items and the installed plugins. Macros come
 * from loadMacros(), whose cache lives as long as the process, and loadLibrary() adds the look-up
 * table. An Outcome is printed by finish(), while a wrongly formed command line goes through
 * complain() and ends with 64.
 */
#include "cli/authoring/authoring_cli.h"

#include <algorithm>
#include <asio/this_coro.hpp>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "actions/system_items.h"
#include "root/linux_system_services.h"
#include "base/uuid.h"
#include "exchange/proposals.h"
#include "actions/installed_plugins.h"
#include "plugin_host/plugin_host.h"
#include "process/child_process.h"
#include "stores/user_defaults.h"
#include "cli/authoring/agent_run.h"
#include "cli/authoring/draft_commands.h"
#include "cli/authoring/mcp_tools.h"
#include "cli/authoring/raw_output.h"
#include "cli/authoring/reading_commands.h"
#include "stores/macro_store.h"

namespace brindlet::AuthoringCLI {

namespace {

std::string usage(std::string_view tail) { return "Usage: " + std::string(AppInfo::name) + std::string(tail); }

// Gives back the status for a wrongly formed command line, so a caller can print and return in one
// statement.
int complain(std::string_view message) {
  writeError(message);
  return 64;
}

int finish(const Outcome& outcome) {
  if (!outcome.text.empty()) writeOut(outcome.text);
  if (!outcome.error.empty()) writeError(outcome.error);
  return outcome.code;
}

// "key=value" arguments as text values; nothing after the first one without "=", which is
// reported in the complaint's words.
std::optional<Value::Dict> pairs(const std::vector<std::string>& arguments, std::size_t from,
                                 std::string_view noun) {
  Value::Dict values;
  for (std::size_t i = from; i < arguments.size(); ++i) {
    const std::string& pair = arguments[i];
    // Splits at the first "=", so "query=a=b" gives the key "query" and the value "a=b", and
    // "query=" gives an empty text.
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos) {
      // The complaint is already printed here, so callers return 64 without adding a message.
      complain("Expected " + std::string(noun) + "=value, got \u201C" + pair + "\u201D");
      return std::nullopt;
    }
    // A key given twice keeps its last value.
    values.insert_or_assign(pair.substr(0, equals), Value(pair.substr(equals + 1)));
  }
  return values;
}

int describeCommand(const std::vector<std::string>& arguments, const Registry& registry) {
  // Skips the command word, so the list must not be empty; run() has made sure of that.
  const Described described =
      describe(std::vector<std::string>(arguments.begin() + 1, arguments.end()), registry);
  if (!described.text.empty()) writeOut(described.text + "\n");
  for (const std::string& type : described.unknown) {
    writeError("There's no trigger, condition or action of type \u201C" + type + "\u201D. Run \u201C" +
               std::string(AppInfo::name) + " describe\u201D for the list.");
  }
  // Known types are printed even when others are unknown, but a single unknown one makes the
  // status 1.
  return described.unknown.empty() ? 0 : 1;
}

int checkCommand(const std::vector<std::string>& arguments, const Registry& registry, const MacroIndex& macros) {
  if (arguments.size() != 2) {
    return complain(usage(" check <macro.json>   (or - to read it from standard input)"));
  }
  const std::optional<std::string> draft = read(arguments[1]);
  if (!draft) {
    writeError("Couldn't read " + arguments[1]);
    return 66;
  }
  const Authoring::Report report = check(Value(*draft), registry, macros);
  // The report goes to standard output whether or not it lists problems; only the status tells the
  // two cases apart.
  writeOut(report.text());
  return report.problems.empty() ? 0 : 1;
}

// The registry and the library are taken by value, so the coroutine owns them while it is
// suspended.
asio::awaitable<int> dryRunCommand(const std::vector<std::string>& arguments, Registry registry,
                                   std::shared_ptr<const Library> library) {
  // A missing argument and an unreadable file both leave the draft empty and end in the usage
  // line.
  const std::optional<std::string> draft = arguments.size() > 1 ? read(arguments[1]) : std::nullopt;
  if (!draft) co_return complain(usage(" dry-run <macro.json> [key=value ...]"));
  std::optional<Value::Dict> values = pairs(arguments, 2, "key");
  if (!values) co_return 64;
  Value text(*draft);
  const Outcome outcome =
      co_await dryRun(std::move(text), std::move(*values), std::nullopt, std::move(registry), std::move(library));
  co_return finish(outcome);
}

// Takes its own copy of the arguments because it removes the flag and its value. Two words must
// then remain: "propose a.json --replaces Old" shrinks from four to two. A final "--replaces" with
// nothing after it stays in place, makes three and brings up the usage line.
int proposeCommand(std::vector<std::string> arguments, const Registry& registry, const MacroIndex& macros) {
  std::optional<std::string> replacing;
  auto flag = std::find(arguments.begin() + 1, arguments.end(), "--replaces");
  if (flag != arguments.end() && flag + 1 != arguments.end()) {
    replacing = *(flag + 1);
    // The value is copied out above before this, since erasing makes the iterator invalid.
    arguments.erase(flag, flag + 2);
  }
  const std::string tail = " propose <macro.json> [--replaces <name or id>]";
  if (arguments.size() != 2) return complain(usage(tail));
  const std::optional<std::string> draft = read(arguments[1]);
  if (!draft) return complain(usage(tail));
  return finish(propose(Value(*draft), replacing, registry, macros, openInApp));
}

// The macros `run` could mean, read when the application isn't running: by id as macrosToFind
// finds them, by name reading whole only the files that could hold it (a one-off command keeps
// no cache to make reading all of them pay).
MacroCache::Macros macrosToRun(std::string_view text) {
  if (Uuid::parse(text)) return macrosToFind(text);
  return std::make_shared<const std::vector<Macro>>(MacroStore(AppInfo::macrosDirectory()).loadNamed(text));
}

asio::awaitable<int> runCommand(const std::vector<std::string>& arguments) {
  const std::string tail = " run <macro name or id> [input=value ...]";
  if (arguments.size() < 2) co_return complain(usage(tail));
  const std::optional<Value::Dict> inputs = pairs(arguments, 2, "input");
  if (!inputs) co_return 64;
  // The running application looks the macro up in the list it keeps; without it the files are
  // read only to tell why nothing can run.
  const WireRun wire = runNamedOverWire(arguments[1], *inputs, 90);
  // Once asked, the result is final, and the request isn't sent by the second route. An empty
  // outcome means the application has no such macro, which ends in the usage line.
  if (wire.kind == WireRun::Kind::asked) co_return wire.outcome ? finish(*wire.outcome) : complain(usage(tail));
  // Stays null when the application isn't running, which leads past the second attempt to the
  // files below.
  std::shared_ptr<Bus> bus;
  if (wire.kind == WireRun::Kind::unreachable) {
    std::shared_ptr<Bus> running = co_await runningApplication();
    bus = std::move(running);
  }
  if (bus) {
    const std::optional<Outcome> outcome = co_await runNamed(std::move(bus), arguments[1], *inputs, 90);
    co_return outcome ? finish(*outcome) : complain(usage(tail));
  }
  const MacroCache::Macros macros = macrosToRun(arguments[1]);
  const Macro* macro = findMacro(arguments[1], *macros);
  if (macro == nullptr) co_return complain(usage(tail));
  // With a null bus nothing can run: the result is either the refusal for a macro closed to agents
  // or the message that the application isn't running.
  const Outcome outcome = co_await runMacro(nullptr, *macro, *inputs, 90);
  co_return finish(outcome);
}

}  // namespace

bool isCommand(std::string_view word) {
  return std::find(commands.begin(), commands.end(), word) != commands.end();
}

asio::awaitable<Registry> registry() {
  Registry catalogue = SystemItems::withSystem(Composition::linuxSystemServices());
  std::vector<std::filesystem::path> appFolders;
  // A setting that isn't a list adds no folders, and entries that aren't text are skipped.
  if (const std::optional<Value> folders = UserDefaults().value("PluginAppFolders")) {
    if (const Value::List* list = folders->listPayload()) {
      for (const Value& folder : *list) {
        if (const std::string* path = folder.stringPayload()) appFolders.emplace_back(expandingTilde(*path));
      }
    }
  }
  // A host that only reads manifests: it is never started, so nothing on the bus is observed.
  const auto executor = co_await asio::this_coro::executor;
  const std::shared_ptr<PluginHost> host =
      PluginHost::create(executor, nullptr, PluginHost::Places::standard(std::move(appFolders)), {});
  co_await host->reload();
  const std::vector<PluginHost::Installed> plugins = co_await host->plugins();
  for (const PluginHost::Installed& plugin : plugins) {
    SystemItems::addInstalledPlugin(catalogue, plugin, host->transport());
  }
  co_return catalogue;
}

// The cache and the change log are made on the first call and kept for the process. The lock
// covers the refresh and the hand-over; the list is shared and constant, so callers go on reading
// it after the lock is released.
MacroCache::Macros loadMacros() {
  static std::mutex lock;
  static MacroCache cache(AppInfo::macrosDirectory());
  static const std::unique_ptr<FolderChangeLog> changes =
      Composition::linuxFolderChangeLog(AppInfo::macrosDirectory());
  const std::lock_guard guard(lock);
  // The changes are taken before the cache reads files, so one noted during the reading is left
  // for the next call.
  cache.refresh(changes->takeChanges());
  return cache.macros();
}

std::shared_ptr<const Library> loadLibrary() {
  static std::mutex lock;
  static std::shared_ptr<const Library> last;
  // Called before this function takes its own lock, so the two locks are never held together.
  MacroCache::Macros macros = loadMacros();
  const std::lock_guard guard(lock);
  // Compares the pointers, not the macros: the same list object means the table still fits. When
  // the list is replaced, whoever holds the old library keeps it alive with its own list and
  // table.
  if (!last || last->macros != macros) last = std::make_shared<const Library>(std::move(macros));
  return last;
}

MacroCache::Macros macrosToFind(std::string_view text) {
  // An id whose own file doesn't yield the macro falls through to the full list, just like a name.
  if (const std::optional<Uuid> id = Uuid::parse(text)) {
    if (std::optional<Macro> own = MacroStore(AppInfo::macrosDirectory()).loadOwn(*id)) {
      // Wrapped as a list of one, so callers search it with findMacro() as they would the full
      // list.
      return std::make_shared<const std::vector<Macro>>(1, std::move(*own));
    }
  }
  return loadMacros();
}

std::optional<std::string> read(const std::string& path) {
  if (path == "-") {
    // Through stdio rather than std::cin: no command then sets up the standard streams at start.
    std::string bytes;
    // Reading stops at the end of input or on an error, so standard input gives whatever arrived,
    // possibly an empty text, and never the empty optional. Only a file path can give that.
    char buffer[65536];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin)) bytes.append(buffer, n);
    return bytes;
  }
  return AtomicFile::read(expandingTilde(path));
}

std::string noSuchMacro(std::string_view text) {
  return "There's no macro called \u201C" + std::string(text) + "\u201D. Run \u201C" +
         std::string(AppInfo::name) + " macros\u201D for the list.";
}

asio::awaitable<int> run(std::vector<std::string> arguments) {
  if (arguments.empty()) co_return 64;

  // Only the commands that show or compare macros read them, and only those that look steps up
  // build the catalogue.
  const std::string& command = arguments.front();
  if (command == "status") {
    if (arguments.size() != 2) co_return complain(usage(" status <proposal>"));
    writeOut(Proposals(AppInfo::proposalsDirectory()).status(arguments[1]) + "\n");
    co_return 0;
  }
  if (command == "macros") {
    // The argument both narrows the listing and decides what is read: an id with its own file
    // costs one file, any other text the whole folder.
    if (arguments.size() > 1) co_return finish(listMacros(arguments[1], *macrosToFind(arguments[1])));
    co_return finish(listMacros(std::nullopt, *loadMacros()));
  }
  if (command == "activity") {
    if (arguments.size() < 2) co_return complain(usage(" activity <macro name or id>"));
    Outcome outcome = activity(arguments[1], 10, *macrosToFind(arguments[1]));
    // The report's last line, like every line the terminal shows, ends with a line feed.
    if (!outcome.text.empty()) outcome.text += "\n";
    co_return finish(outcome);
  }
  if (command == "apps") {
    std::string query;
    // Joins the remaining words with single spaces, so "apps text editor" searches for "text
    // editor" without quotes.
    for (std::size_t i = 1; i < arguments.size(); ++i) query += (i > 1 ? " " : "") + arguments[i];
    co_return finish(apps(query));
  }
  if (command == "run") co_return co_await runCommand(arguments);

  const Registry catalogue = co_await registry();
  if (command == "describe") co_return describeCommand(arguments, catalogue);
  if (command == "check") co_return checkCommand(arguments, catalogue, loadLibrary()->index);
  if (command == "dry-run") {
    std::shared_ptr<const Library> library = loadLibrary();
    co_return co_await dryRunCommand(arguments, catalogue, std::move(library));
  }
  if (command == "propose") co_return proposeCommand(arguments, catalogue, loadLibrary()->index);
  // The catalogue stays in this coroutine's frame for as long as the server runs.
  if (command == "mcp") co_return co_await serve(catalogue);
  // Reached by a word that has no branch above, which ends with 64 and no message. A new entry in
  // `commands` therefore needs its own branch here.
  co_return 64;
}

}  // namespace brindlet::AuthoringCLI
