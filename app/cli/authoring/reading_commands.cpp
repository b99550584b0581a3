/*
 * Answers read-only questions about the catalogue, the person's macros and the installed apps.
 * Most functions here return their text, error message and exit status to the caller and print
 * nothing themselves. A description is made in steps: the type gives the kinds of its settings,
 * the kinds decide which of the person's devices, macros or payment accounts to look up, and those
 * facts go into the text. Names that end up in line-by-line lists pass through console::oneLine,
 * so that one entry stays on one line.
 */
#include "cli/authoring/reading_commands.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "apps/current_desktop.h"
#include "apps/desktop_entries.h"
#include "base/app_info.h"
#include "console/visible_text.h"
#include "state/devices.h"
#include "stores/user_defaults.h"
#include "exchange/macro_exchange.h"
#include "stores/activity_log.h"
#include "stores/json_file.h"
#include "text/text.h"

namespace brindlet::AuthoringCLI {

namespace {

constexpr std::size_t appsShown = 25;

// The labels of the connected payment accounts; none when the file or any label can't be read.
std::vector<std::string> paymentAccountLabels() {
  // A missing or unreadable file and one without an "accounts" list end the same way, as no
  // labels.
  const std::optional<Value> file = JsonFile::read(AppInfo::supportDirectory() / "payments.json");
  const Value* accounts = file ? file->find("accounts") : nullptr;
  if (accounts == nullptr || !accounts->isList()) return {};
  std::vector<std::string> labels;
  for (const Value& account : *accounts->listPayload()) {
    const Value* label = account.find("label");
    // One account without a text label discards those already gathered, so a caller gets the full
    // list or nothing, never a part of it.
    if (label == nullptr || !label->isString()) return {};
    labels.push_back(*label->stringPayload());
  }
  return labels;
}

}  // namespace

// Facts are gathered separately for each type, and only for the kinds its settings use. A type
// that isn't registered has no kinds, so nothing of the person's is read for it before it lands in
// unknown. When no type is known the text stays empty, and the caller has to look at unknown.
Described describe(const std::vector<std::string>& types, const Registry& registry) {
  if (types.empty()) return {Authoring::index(registry), {}};
  Described described;
  std::vector<std::string> descriptions;
  for (const std::string& type : types) {
    if (auto details = Authoring::details(type, registry, facts(kinds(type, registry)))) {
      descriptions.push_back(std::move(*details));
    } else {
      described.unknown.push_back(type);
    }
  }
  // The line break goes between descriptions only: three of them get two.
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    if (i > 0) described.text += "\n";
    described.text += descriptions[i];
  }
  return described;
}

// At most one prefix is taken off, and it doesn't narrow the search: "trigger:x" and "x" both
// gather the settings of a trigger, a condition and an action registered as "x". Kinds that occur
// twice stay twice, and an unknown type gives an empty list.
std::vector<ParamKind> kinds(std::string_view type, const Registry& registry) {
  for (std::string_view prefix : {"trigger:", "condition:", "action:"}) {
    if (type.starts_with(prefix)) {
      type.remove_prefix(prefix.size());
      break;
    }
  }
  std::vector<ParamKind> found;
  auto gather = [&found](const std::vector<ParamSpec>& specs) {
    for (const ParamSpec& spec : specs) found.push_back(spec.kind);
  };
  if (const TriggerDefinition* d = registry.trigger(type)) gather(d->descriptor.params);
  if (const ConditionDefinition* d = registry.condition(type)) gather(d->descriptor.params);
  if (const ActionDefinition* d = registry.action(type)) gather(d->descriptor.params);
  return found;
}

// Kinds may repeat, so each case first checks whether its facts are there already. Kinds for which
// factKind gives nothing need no lookup and are skipped.
Authoring::Facts facts(const std::vector<ParamKind>& kinds) {
  Authoring::Facts facts;
  for (const ParamKind& kind : kinds) {
    const std::optional<Authoring::FactKind> wanted = Authoring::factKind(kind);
    if (!wanted) continue;
    switch (*wanted) {
      case Authoring::FactKind::devices:
        // Names are kept per device kind, so two settings of the same kind cost one lookup. The
        // dereference relies on factKind answering devices only for kinds that have a deviceKind.
        if (!facts.devices.contains(*kind.deviceKind())) {
          facts.devices.emplace(*kind.deviceKind(), Devices::names(*kind.deviceKind()));
        }
        break;
      case Authoring::FactKind::macros:
        if (facts.macros.empty()) {
          for (const Macro& macro : *loadMacros()) facts.macros.push_back({macro.id.string(), macro.name});
        }
        break;
      case Authoring::FactKind::paymentAccounts:
        if (facts.paymentAccounts.empty()) facts.paymentAccounts = paymentAccountLabels();
        break;
    }
  }
  return facts;
}

Outcome listMacros(const std::optional<std::string>& text, const std::vector<Macro>& macros) {
  if (text) {
    const Macro* macro = findMacro(*text, macros);
    if (macro == nullptr) return {"", noSuchMacro(*text), 1};
    // The draft is made valid UTF-8 before it is handed out, as a macro's texts may hold broken
    // bytes.
    return {text::sanitizedUtf8(MacroExchange::draft(*macro)) + "\n", "", 0};
  }
  if (macros.empty()) return {"There are no macros yet.\n", "", 0};
  std::string lines;
  for (const Macro& macro : macros) {
    // "on " is padded to the width of "off", so that the names after it line up.
    lines += macro.id.string() + "  " + (macro.isEnabled ? "on " : "off") + "  " + console::oneLine(macro.name) + "\n";
  }
  return {lines, "", 0};
}

// Built on the first call and kept for the rest of the process, so the reference stays valid.
const std::string& activityRefusal() {
  static const std::string text =
      "The person hasn't allowed agents to read what their macros did. They can turn it on in " +
      std::string(AppInfo::name) +
      ": Settings \u203A Plugins \u203A \u201CAgents can read what my macros did\u201D.";
  return text;
}

Outcome activity(std::string_view text, int limit, const std::vector<Macro>& macros) {
  // Permission comes before the lookup, so a refusal reads the same whether or not the macro
  // exists, and the log isn't loaded.
  if (!UserDefaults().boolValue(AppInfo::agentsMayReadActivityKey)) return {"", activityRefusal(), 1};
  const Macro* macro = findMacro(text, macros);
  if (macro == nullptr) return {"", noSuchMacro(text), 1};
  const ActivityLog log = ActivityLog::load(AppInfo::activityFile());
  return {log.report(*macro, limit, std::chrono::system_clock::now()), "", 0};
}

Outcome apps(std::string_view query, const std::optional<std::vector<std::filesystem::path>>& folders) {
  std::vector<DesktopEntries::App> found;
  const std::vector<std::string> desktops = CurrentDesktop::each(CurrentDesktop::ofThisSession());
  // An id met in an earlier folder, listed or hidden there, stands.
  for (DesktopEntries::App& app : DesktopEntries::installed(folders ? *folders : DesktopEntries::applicationFolders())) {
    // Only what the desktop itself lists: an agent picks an app the person knows.
    if (!DesktopEntries::isListed(app, desktops)) continue;
    // An empty query matches every listed app.
    if (query.empty() || text::localizedCaseInsensitiveContains(app.name, query)) found.push_back(std::move(app));
  }
  if (found.empty()) {
    return {"", "No app with \u201C" + std::string(query) + "\u201D in its name was found on this computer.", 1};
  }
  // Names that compare equal keep the order in which the folders gave them.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return text::localizedCaseInsensitiveCompare(a.name, b.name) < 0;
  });
  std::string lines;
  // With 30 matches this writes 25 lines, and the closing note says "and 5 more".
  for (std::size_t i = 0; i < std::min(found.size(), appsShown); ++i) {
    if (i > 0) lines += "\n";
    lines += console::oneLine(found[i].name) + ": " + console::oneLine(found[i].id);
  }
  if (found.size() > appsShown) {
    lines += "\n(and " + std::to_string(found.size() - appsShown) + " more: narrow the name)";
  }
  return {lines + "\n", "", 0};
}

}  // namespace brindlet::AuthoringCLI
