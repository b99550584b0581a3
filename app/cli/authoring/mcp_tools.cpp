/*
 * Builds the tools an MCP client can call: a fixed set for reading, checking, rehearsing and
 * proposing macros, and a run_ tool for each enabled macro that allows agents. A call brings a
 * dictionary of arguments; its handler picks out what it needs, calls the command behind it and
 * turns what comes back into a text and an error flag. Handlers that need the catalogue share one
 * constant registry through withRegistry(). Those that look at the person's macros ask for them at
 * each call, while a run_ tool keeps the macro it was made from.
 */
#include "cli/authoring/mcp_tools.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "cli/authoring/agent_run.h"
#include "cli/authoring/draft_commands.h"
#include "cli/authoring/reading_commands.h"
#include "exchange/proposals.h"
#include "model/template.h"
#include "text/text.h"

namespace brindlet::AuthoringCLI {

namespace {

using RegistryRef = std::shared_ptr<const Registry>;

// Held as a string so that the texts below can join it to literals with +.
const std::string appName(AppInfo::name);

// The JSON Schema of a tool's arguments, which closes the object to names that aren't in
// `properties`. It only tells the client what to send: the handlers still deal with a missing
// argument or one of another kind themselves.
Value schema(Value::Dict properties, std::vector<std::string> required) {
  Value::List names(required.begin(), required.end());
  return Value::dict({{"type", "object"},
                      {"properties", Value(std::move(properties))},
                      {"required", Value(std::move(names))},
                      {"additionalProperties", false}});
}

Value describedString(std::string description) {
  return Value::dict({{"type", "string"}, {"description", std::move(description)}});
}

// An argument as text, the empty text when it is missing.
std::string textArgument(const Value::Dict& arguments, std::string_view key) {
  // A missing argument and an empty one look the same to the caller; a handler that must tell them
  // from a real value uses optionalText().
  auto found = arguments.find(key);
  return found == arguments.end() ? std::string() : found->second.stringValue();
}

// An argument as text, nothing when it is missing or empty.
std::optional<std::string> optionalText(const Value::Dict& arguments, std::string_view key) {
  std::string text = textArgument(arguments, key);
  // An empty "replaces" thus offers a new macro, and an empty "last_event_of" rehearses without a
  // replay, instead of failing to find a macro with an empty name.
  if (text.empty()) return std::nullopt;
  return text;
}

// Given when macroData() finds neither an object nor a text under "macro", before a library is
// loaded.
MCPTool::Result missingMacro() { return {"Give the macro as \"macro\".", true}; }

// Puts the second text on a line of its own, without a stray line feed when either is empty: "a"
// and "" give "a", not "a" and an empty line.
std::string joinedNonEmpty(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "\n" + b;
}

// What a cancelled tool gives: never read, since its answer is dropped.
MCPTool::Result stopped() { return {"Stopped.", true}; }

// Without "types", or when it isn't a list, describe() gets an empty list, which is how a client
// asks for the general account of how a macro is written.
asio::awaitable<MCPTool::Result> describeTool(RegistryRef registry, Value::Dict arguments, CancellationToken) {
  std::vector<std::string> types;
  auto given = arguments.find("types");
  if (given != arguments.end() && given->second.isList()) {
    for (const Value& type : *given->second.listPayload()) types.push_back(type.stringValue());
  }
  const Described described = describe(types, *registry);
  std::string unknown;
  for (const std::string& type : described.unknown) {
    if (!unknown.empty()) unknown += "\n";
    unknown += "There's no trigger, condition or action of type \u201C" + type + "\u201D.";
  }
  // An error only when describe() gave no text at all. When it gave some, the lines about unknown
  // types are added beneath it and the call still counts as answered, so one mistyped name doesn't
  // cost the client the rest.
  co_return MCPTool::Result{joinedNonEmpty(described.text, unknown), described.text.empty()};
}

// Turns a cancelled check into an ordinary result, so that CancelledError doesn't leave the
// handler. The check never suspends; it notices a cancellation through the token, which is
// cancelled from another thread. A draft with problems is flagged as an error, with the report
// saying what they are.
MCPTool::Result checked(const Value& draft, const Registry& registry, const CancellationToken& cancellation) {
  try {
    // The index belongs to the library, which the temporary pointer keeps until this statement
    // ends; check() has returned its report by then.
    const Authoring::Report report = check(draft, registry, loadLibrary()->index, cancellation);
    return {report.text(), !report.problems.empty()};
  } catch (const CancelledError&) {
    return stopped();
  }
}

asio::awaitable<MCPTool::Result> checkTool(RegistryRef registry, Value::Dict arguments, CancellationToken cancellation) {
  const std::optional<Value> draft = macroData(arguments);
  if (!draft) co_return missingMacro();
  co_return checked(*draft, *registry, cancellation);
}

asio::awaitable<MCPTool::Result> dryRunTool(RegistryRef registry, Value::Dict arguments, CancellationToken cancellation) {
  std::optional<Value> draft = macroData(arguments);
  if (!draft) co_return missingMacro();
  Value::Dict values;
  auto given = arguments.find("trigger_values");
  // Anything but an object is ignored, and the rehearsal then goes on without test values.
  if (given != arguments.end() && given->second.isDict()) {
    for (const auto& [key, value] : *given->second.dictPayload()) {
      // Passed on as text whatever kind the client sent, in keeping with the schema, which asks
      // for strings.
      values.insert_or_assign(key, Value(value.stringValue()));
    }
  }
  std::optional<std::string> lastEventOf = optionalText(arguments, "last_event_of");
  std::shared_ptr<const Library> library = loadLibrary();
  // A copy, because dryRun() moves its registry into the engine it builds, while the shared one
  // has to stay whole for later calls.
  Registry catalogue = *registry;
  Outcome outcome;
  // The exception can come from the check at the start of dryRun() or after the rehearsal has been
  // stopped; both end here.
  try {
    outcome = co_await dryRun(std::move(*draft), std::move(values), std::move(lastEventOf), std::move(catalogue),
                              std::move(library), std::move(cancellation));
  } catch (const CancelledError&) {
    co_return stopped();
  }
  co_return result(outcome);
}

asio::awaitable<MCPTool::Result> listTool(Value::Dict, CancellationToken) {
  // No name stands for the whole list, where getTool() passes the one it wants.
  co_return result(listMacros(std::nullopt, *loadMacros()));
}

asio::awaitable<MCPTool::Result> getTool(Value::Dict arguments, CancellationToken) {
  // A missing name goes on as the empty text; it is left to the lookup to answer for it.
  const std::string name = textArgument(arguments, "name");
  co_return result(listMacros(name, *macrosToFind(name)));
}

asio::awaitable<MCPTool::Result> activityTool(Value::Dict arguments, CancellationToken) {
  auto limit = arguments.find("limit");
  const std::string name = textArgument(arguments, "name");
  // The limit is optional, so it is handed over as a pointer into the arguments, null when it is
  // missing. What activity() receives is always a whole number from 1 to 50.
  co_return result(activity(name, activityLimit(limit == arguments.end() ? nullptr : &limit->second),
                            *macrosToFind(name)));
}

asio::awaitable<MCPTool::Result> findAppTool(Value::Dict arguments, CancellationToken) {
  co_return result(apps(textArgument(arguments, "name")));
}

asio::awaitable<MCPTool::Result> proposalStatusTool(Value::Dict arguments, CancellationToken) {
  // Never flagged as an error: whatever the status says, it is the answer to the question. The
  // directory is opened anew at each call.
  co_return MCPTool::Result{
      Proposals(AppInfo::proposalsDirectory()).status(textArgument(arguments, "proposal")), false};
}

asio::awaitable<MCPTool::Result> proposeTool(RegistryRef registry, Value::Dict arguments, CancellationToken) {
  const std::optional<Value> draft = macroData(arguments);
  if (!draft) co_return missingMacro();
  // propose() checks the draft itself before it files anything, so a client that skipped
  // check_macro gets the report back instead of an offer. openInApp is what then shows the filed
  // proposal.
  co_return result(propose(*draft, optionalText(arguments, "replaces"), *registry, loadLibrary()->index,
                           openInApp));
}

// The tool's handler with the catalogue handed to it.
MCPTool::Run withRegistry(RegistryRef registry,
                          asio::awaitable<MCPTool::Result> (*handler)(RegistryRef, Value::Dict, CancellationToken)) {
  // Each call hands the handler its own copy of the shared pointer. The coroutine keeps it in its
  // frame, so the registry outlives a suspension even if the list of tools is replaced meanwhile.
  return [registry = std::move(registry), handler](Value::Dict arguments, CancellationToken cancellation) {
    return handler(registry, std::move(arguments), std::move(cancellation));
  };
}

// Only the arguments named after the inputs reach the run, as they came; a cancelled call
// stops the run.
asio::awaitable<MCPTool::Result> runTool(std::shared_ptr<const Macro> macro, std::set<std::string> inputs,
                                         Value::Dict arguments, CancellationToken cancellation) {
  Value::Dict kept;
  for (const auto& [name, value] : arguments) {
    if (inputs.contains(name)) kept.insert_or_assign(name, value);
  }
  // The shared macro is constant and serves later calls too, so each run is given a copy.
  Macro running = *macro;
  const Outcome outcome = co_await runMacro(std::move(running), std::move(kept), 90, std::move(cancellation));
  co_return result(outcome);
}

MCPTool runToolFor(std::shared_ptr<const Macro> shared, std::string name) {
  // Stays valid after `shared` is moved into the handler below: the move passes on the ownership
  // and leaves the macro where it is.
  const Macro& macro = *shared;
  Value::Dict properties;
  std::set<std::string> inputs;
  for (const MacroInput& input : macro.inputs) {
    // The identifier test comes first, so a refused name never enters `inputs` and runTool() drops
    // an argument sent under it. Of two inputs both named "city" the first counts: the second
    // insert fails, and the description shows the first one's default.
    if (!Template::isIdentifier(input.name) || !inputs.insert(input.name).second) continue;
    properties.emplace(input.name,
                       describedString(input.defaultValue.isEmpty()
                                           ? "Text."
                                           : "Defaults to \u201C" + input.defaultValue.stringValue() + "\u201D."));
  }
  // Unlike schema(), this names nothing as required, so a client may leave out any input, whether
  // or not it has a default.
  return MCPTool{
      .name = std::move(name),
      .title = "Run \u201C" + macro.name + "\u201D",
      .description = "Runs the person's " + appName + " macro \u201C" + macro.name +
                     "\u201D on their computer, for real. They have allowed agents to run it. Use get_macro "
                     "to read what it does first.",
      .inputSchema = Value::dict({{"type", "object"},
                                  {"properties", Value(std::move(properties))},
                                  {"additionalProperties", false}}),
      .readOnly = false,
      .run = [shared = std::move(shared), inputs = std::move(inputs)](Value::Dict arguments,
                                                                      CancellationToken cancellation) {
        return runTool(shared, inputs, std::move(arguments), std::move(cancellation));
      }};
}

}  // namespace

const std::string& instructions() {
  // Built at the first call and kept, so the returned reference stays valid. The tool name and the
  // run_ prefix in it have to match authoringTools() and toolName().
  static const std::string text =
      appName +
      " runs automations (\"macros\") on this computer: when something happens, do these steps. Use these "
      "tools to write one for the person. Call describe first, with no arguments, for how a macro is "
      "written and what it can be built from; then describe the types you mean to use. Check your "
      "draft and fix what's reported, dry-run it to see what each step would do, then propose it. A "
      "proposal is shown to the person in " +
      appName +
      ", who reads it and decides; you can't add or change a macro yourself. Ask for the proposal's "
      "status to learn their answer. If a macro isn't doing what they expect, read its activity, which "
      "says how each run went and why it didn't run. Tools named run_\u2026 are macros the person has "
      "chosen to let you run; there are none unless they've allowed some.";
  return text;
}

// The property names in these schemas are the keys the handlers look up: renaming "last_event_of"
// here alone would make dryRunTool() take it as missing. The descriptions also refer to other
// tools by name. Only propose_macro isn't marked read-only.
std::vector<MCPTool> authoringTools(RegistryRef registry) {
  const Value name = describedString("Its name or id.");
  // Clients are told to send an object, though macroData() takes a text holding the JSON as well.
  const Value macro = Value::dict({{"type", "object"},
                                   {"description", "The macro, as described by the describe tool."}});
  return {
      {.name = "describe",
       .title = "Describe what a macro can be built from",
       .description = "With no arguments: how a " + appName +
                      " macro is written, and the list of every trigger, condition and action on this "
                      "computer. With \"types\": every setting and value of those. Call this before writing "
                      "a macro.",
       .inputSchema = schema({{"types", Value::dict({{"type", "array"},
                                                     {"items", Value::dict({{"type", "string"}})},
                                                     {"description",
                                                      "Types from the list, such as \"calendarEvent\" or "
                                                      "\"condition:power\"."}})}},
                             {}),
       .readOnly = true,
       .run = withRegistry(registry, describeTool)},
      {.name = "check_macro",
       .title = "Check a draft macro",
       .description = "Says what's wrong with a draft macro, in plain words, or that nothing is. "
                      "Changes nothing.",
       .inputSchema = schema({{"macro", macro}}, {"macro"}),
       .readOnly = true,
       .run = withRegistry(registry, checkTool)},
      {.name = "dry_run_macro",
       .title = "Rehearse a draft macro",
       .description = "Says what each step of a draft macro would do, following both sides of every "
                      "If. Nothing is carried out and nothing on the computer is read. Give "
                      "\"trigger_values\" to stand in for what the trigger would bring, or "
                      "\"last_event_of\" (a macro's name) to use what really triggered that macro "
                      "last time, if the person allows it.",
       .inputSchema = schema({{"macro", macro},
                              {"trigger_values",
                               Value::dict({{"type", "object"},
                                            {"additionalProperties", Value::dict({{"type", "string"}})}})},
                              {"last_event_of", Value::dict({{"type", "string"}})}},
                             {"macro"}),
       .readOnly = true,
       .run = withRegistry(registry, dryRunTool)},
      {.name = "list_macros",
       .title = "List the person's macros",
       .description = "The macros the person has: each one's id, whether it's switched on, and its "
                      "name.",
       .inputSchema = schema({}, {}),
       .readOnly = true,
       .run = listTool},
      {.name = "get_macro",
       .title = "Read one of the person's macros",
       .description = "One of the person's macros as a draft, to read or to change and propose back "
                      "with \"replaces\".",
       .inputSchema = schema({{"name", name}}, {"name"}),
       .readOnly = true,
       .run = getTool},
      {.name = "macro_activity",
       .title = "What a macro did lately",
       .description = "How one of the person's macros has been going: each recent run, which step "
                      "failed and why, and when its trigger came but it didn't run, the reason. Use it "
                      "to find out why a macro isn't working. Needs the person's permission.",
       .inputSchema = schema({{"name", name}, {"limit", Value::dict({{"type", "integer"}})}}, {"name"}),
       .readOnly = true,
       .run = activityTool},
      {.name = "find_app",
       .title = "Find an app's identifier",
       .description = "Apps on this computer whose name contains the text given, each with the app ID (its "
                      "desktop entry's name) a macro refers to it by.",
       .inputSchema = schema({{"name", Value::dict({{"type", "string"}})}}, {"name"}),
       .readOnly = true,
       .run = findAppTool},
      {.name = "proposal_status",
       .title = "Whether a proposal was accepted",
       .description = "Whether the person has accepted or declined a macro you proposed, or hasn't "
                      "looked yet.",
       .inputSchema =
           schema({{"proposal", describedString("The proposal's id, as given when it was offered.")}},
                  {"proposal"}),
       .readOnly = true,
       .run = proposalStatusTool},
      {.name = "propose_macro",
       .title = "Offer a macro to the person",
       .description = "Shows a finished macro to the person in " + appName +
                      ". They read what it does and decide whether to add it; a new macro arrives "
                      "switched off. With \"replaces\", it's offered as a change to that macro of "
                      "theirs. Check the macro first: one with problems isn't offered. The answer "
                      "names the proposal; use proposal_status to learn what they decided.",
       .inputSchema = schema({{"macro", macro},
                              {"replaces", describedString("The name or id of the macro this changes. "
                                                           "Leave out for a new one.")}},
                             {"macro"}),
       .readOnly = false,
       .run = withRegistry(registry, proposeTool)},
  };
}

// Names are given in the order of the macros, so when two would get the same one, the earlier
// keeps the plain form and the later gets a suffix from its id.
std::vector<MCPTool> runTools(const MacroCache::Macros& macros) {
  std::vector<MCPTool> tools;
  std::set<std::string> taken;
  for (const Macro& macro : *macros) {
    if (!macro.allowsAgents || !macro.isEnabled) continue;
    std::string name = toolName(macro, taken);
    // Has to come before the next line, which moves the name away.
    taken.insert(name);
    // Points at one macro but shares ownership of the whole list, so nothing is copied and the
    // list lives as long as a tool made from it.
    tools.push_back(runToolFor(std::shared_ptr<const Macro>(macros, &macro), std::move(name)));
  }
  return tools;
}

// Makes a name of lower-case ASCII letters, digits and underscores that starts with run_. "Tidy
// Desktop!" becomes "tidy_desktop_" in the loop, loses its last underscore and gives
// "run_tidy_desktop".
std::string toolName(const Macro& macro, const std::set<std::string>& taken) {
  const std::string lowered = text::lowercased(macro.name);
  std::string stem;
  for (std::string_view character : text::characters(lowered)) {
    // The size is tested first because a character can take several bytes; such a one is replaced
    // as a whole.
    const bool plain = character.size() == 1 &&
                       ((character[0] >= 'a' && character[0] <= 'z') ||
                        (character[0] >= '0' && character[0] <= '9'));
    const char c = plain ? character[0] : '_';
    // A run of replaced characters leaves a single underscore.
    if (c == '_' && stem.ends_with('_')) continue;
    stem += c;
  }
  const std::size_t first = stem.find_first_not_of('_');
  // Trims the underscores at both ends: in "_tidy_" the first other character is at 1 and the last
  // at 4, so 4 characters are kept. A name with no plain character leaves nothing and ends up as
  // "run_macro".
  stem = first == std::string::npos ? std::string() : stem.substr(first, stem.find_last_not_of('_') - first + 1);
  // Only ASCII is left by now, so the cut can't split a character. With its prefix the name has at
  // most 52 characters before a suffix.
  stem = stem.substr(0, 48);
  std::string name = "run_" + (stem.empty() ? std::string("macro") : stem);
  if (!taken.contains(name)) return name;

  // The id's hexadecimal digits, four at first and one more while the name is taken.
  std::string digits;
  for (char c : text::lowercased(macro.id.string())) {
    if (c != '-') digits += c;
  }
  std::string suffixed = name + "_" + digits.substr(0, 4);
  // For an id that begins 3f2a9c the endings tried are _3f2a, _3f2a9, _3f2a9c and so on, at the
  // latest until the digits are used up.
  for (std::size_t length = 5; taken.contains(suffixed) && length <= digits.size(); ++length) {
    suffixed = name + "_" + digits.substr(0, length);
  }
  return suffixed;
}

// Any code but 0 sets the error flag, and the error follows the text. A refused proposal, with
// code 1, thus gives its report and then "Not offered: fix these first."
MCPTool::Result result(const Outcome& outcome) {
  return {joinedNonEmpty(outcome.text, outcome.error), outcome.code != 0};
}

// Gives 10 when the limit is missing, when asNumber() throws or when it isn't a number; otherwise
// the limit held between 1 and 50 without its fraction. So 0 gives 1, 7.9 gives 7 and 500 gives
// 50.
int activityLimit(const Value* limit) {
  double number = 10;
  try {
    if (limit != nullptr) number = limit->asNumber();
  } catch (const std::exception&) {
    number = 10;
  }
  // Clamping would let NaN through, since it compares false with both bounds, and converting it to
  // int is undefined.
  if (std::isnan(number)) number = 10;
  // Clamped before the conversion, because a double outside the range of int can't be converted to
  // it with a defined result.
  return static_cast<int>(std::clamp(number, 1.0, 50.0));
}

}  // namespace brindlet::AuthoringCLI
