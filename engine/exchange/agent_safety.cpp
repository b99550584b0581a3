/*
 * Reviews the steps of a macro and lists findings that either block it or only warn. concerns()
 * flattens the steps, works out the known variables from them and hands both to three passes: code
 * and places, typing and links, then reading combined with sending. What an action does is taken
 * from its registry entry, while paths and links are judged after the known variables have been
 * applied. refusals() keeps only the findings that block.
 */
#include "exchange/agent_safety.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

#include "base/app_info.h"
#include "catalogue/registry.h"
#include "logic/quoted.h"
#include "logic/regex.h"
#include "logic/step_list.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::AgentSafety {
namespace {

// What the step's action states about itself; nothing for a type the registry lacks.
const ActionRisk* riskOf(const Step& step, const Registry& registry) {
  const ActionDefinition* definition = registry.action(step.type);
  // The pointer leads into the registry's own entry, so it is good only until the registry
  // changes.
  return definition == nullptr ? nullptr : &definition->descriptor.risk;
}

// Here and in the two checks below, a step whose type the registry lacks answers no.
bool readsPersonalData(const Step& step, const Registry& registry) {
  const ActionRisk* risk = riskOf(step, registry);
  return risk != nullptr && risk->readsPersonalData;
}

bool types(const Step& step, const Registry& registry) {
  const ActionRisk* risk = riskOf(step, registry);
  return risk != nullptr && risk->types;
}

bool sendsData(const Step& step, const Registry& registry) {
  const ActionRisk* risk = riskOf(step, registry);
  return risk != nullptr && risk->sends();
}

// The review row of a step whose action states that it runs code; nothing for any other.
std::optional<RiskRow> codeRow(const Step& step, const Registry& registry) {
  const ActionRisk* risk = riskOf(step, registry);
  std::optional<RiskRow> row = risk == nullptr ? std::nullopt : risk->review.rowFor(step);
  // A row of any other level is dropped as well. A caller that gets a row therefore knows that the
  // step's action is in the registry.
  if (!row || row->level != RiskLevel::code) return std::nullopt;
  return row;
}

// What the step's code does, as the refusal says it after "It ".
std::string whatCodeDoes(const Step& step, const RiskRow& row, const Registry& registry) {
  // riskOf() is not checked for null here, because the row comes from codeRow(), which gives one
  // only for a registered action. The action's own words win over the row's title.
  if (const std::string& stated = riskOf(step, registry)->whatCodeDoes; !stated.empty()) return stated;
  std::string said = row.title;
  // Lowers an ASCII capital so that the title reads on after "It ": "Runs a script" becomes "runs
  // a script". Any other first character stays as it is.
  if (!said.empty() && said.front() >= 'A' && said.front() <= 'Z') said.front() += 'a' - 'A';
  return said;
}

// The texts of the step's settings that hold a script (a setting for code).
std::vector<std::string> scriptsOf(const Step& step, const Registry& registry) {
  std::vector<std::string> scripts;
  // Needs a registered action, so it may be called only for a step that has a code row.
  for (const ParamSpec& setting : registry.action(step.type)->descriptor.params) {
    if (setting.kind.kindCase() == ParamKind::Case::code) scripts.push_back(entryText(step.params, setting.key));
  }
  return scripts;
}

bool isOneOf(std::string_view type, const auto& types) {
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// An app setting as the terminal list holds it: lower case, without a desktop entry's suffix.
std::string appIdentifier(std::string_view app) {
  std::string id = text::lowercased(app);
  constexpr std::string_view suffix = ".desktop";
  // The case is lowered first, so "Foot.DESKTOP" loses its suffix too and becomes "foot".
  if (std::string_view(id).ends_with(suffix)) id.erase(id.size() - suffix.size());
  return id;
}

// Brings a path from the system into the lower case in which the tables of places are written.
std::string lowercasedPath(const std::filesystem::path& path) {
  return text::lowercased(path.string());
}

// One row of scriptSigns() made ready for searching. The sign is only a view; it stays valid
// because that table lives as long as the program. signs() skips a row without an expression.
struct CompiledSign {
  std::optional<Regex> expression;
  std::string_view sign;
};

const std::vector<CompiledSign>& compiledSigns() {
  // Compiled on the first call and then shared by later ones, since the expressions do not depend
  // on the script.
  static const std::vector<CompiledSign> compiled = [] {
    std::vector<CompiledSign> all;
    for (const ScriptSign& row : scriptSigns()) {
      all.push_back({Regex::compile(row.expression, {.caseInsensitive = true}), row.sign});
    }
    return all;
  }();
  return compiled;
}

bool finds(const Regex& expression, std::string_view script) {
  try {
    // Only a BrindletError counts as no match; any other exception goes on to the caller.
    return expression.findsMatch(script);
  } catch (const BrindletError&) {
    return false;  // a search that runs too long shows nothing
  }
}

// The findings, each once.
class Findings {
 public:
  void add(const Step& step, std::string message, bool blocks) {
    // Step, text and blocking must all agree for a repeat. Two settings of one step that reach the
    // same place give one row, while the same text on another step gives a second. The message is
    // copied into the set here, so it can still be moved into the list afterwards.
    if (seen_.emplace(step.id, message, blocks).second) {
      list_.push_back({step.name, std::move(message), blocks, step.id});
    }
  }
  // Moves the list out, so it is meant to be called once, after the last pass.
  std::vector<Concern> take() { return std::move(list_); }

 private:
  // Holds the findings in the order they were made; the set beside it only tells whether one is
  // new.
  std::vector<Concern> list_;
  std::set<std::tuple<Uuid, std::string, bool>> seen_;
};

// Whether the setting names a file or folder, or is a link to open: there a text made of
// values could name any place. Elsewhere (a message, a value, a request's body) a reference
// is only text.
bool namesAPlace(const Step& step, std::string_view key, const Registry& registry) {
  const ActionDefinition* definition = registry.action(step.type);
  if (definition == nullptr) return false;
  if (definition->descriptor.risk.namesAPlace(key)) return true;
  const std::vector<ParamSpec>& specs = definition->descriptor.params;
  // A file setting counts by its kind, even when the action's risk does not name its key.
  return std::any_of(specs.begin(), specs.end(), [&](const ParamSpec& spec) {
    return spec.key == key && spec.kind.kindCase() == ParamKind::Case::file;
  });
}

// Closes a refusal. It brings its own full stop, so the text put before it must end without one.
const std::string codeRule =
    ". Agents may not propose steps that run code unless the person allows it in Settings.";

// First pass. Code steps, plugin commands and writes to code places block unless scripts are
// allowed. When they are allowed, the last two still leave a warning, while a code step shows only
// the signs found in its scripts. Reaching an off-limits place blocks in either case.
void reviewCodeAndPlaces(const StepList::Flat& steps, const KnownVariables& variables,
                         const Registry& registry, bool scriptsAllowed, Findings& findings,
                         const CancellationToken& cancellation) {
  // Held for the whole pass, because offLimits() builds a new list at each call and the place
  // found below is a pointer into the list it was given.
  const std::vector<OffLimitsPlace> places = offLimits();
  for (const Step& step : steps) {
    cancellation.checkCancelled();
    if (const std::optional<RiskRow> code = codeRow(step, registry)) {
      if (!scriptsAllowed) findings.add(step, "It " + whatCodeDoes(step, *code, registry) + codeRule, true);
      // Signs are reported whether or not scripts are allowed, and they do not block by
      // themselves.
      for (const std::string& script : scriptsOf(step, registry)) {
        for (const std::string& sign : signs(script)) findings.add(step, "The script " + sign + ".", false);
      }
    }
    // Tested apart from the code row, so one step can get both findings.
    if (runsPluginCommand(step, registry)) {
      findings.add(step,
                   "It runs a command of its plugin with values from the macro" +
                       (scriptsAllowed ? std::string(": that is code, as a script is.") : codeRule),
                   !scriptsAllowed);
    }
    // Judged by the destination after variables are applied, so a path put together by earlier
    // steps can count too.
    if (std::optional<std::string> place = codePlaceWritten(step, variables)) {
      findings.add(step,
                   "It writes to " + *place + ", whose files the computer runs or loads" +
                       (scriptsAllowed ? std::string(": what it writes is code.") : codeRule),
                   !scriptsAllowed);
    }
    // Each setting is looked at, whatever its kind. A step with two settings that reach places of
    // the same description still gives one finding.
    for (const auto& [key, value] : step.params) {
      const OpenText text = variables.open(value.stringValue());
      const OffLimitsPlace* place =
          namesAPlace(step, key, registry) ? text.reaches(places) : text.spells(places);
      if (place != nullptr) findings.add(step, "It reaches " + place->description + ".", true);
    }
  }
}

// A link whose scheme is known to be a web page's or an email's, written out before the first
// value the macro fills in; or no link at all.
bool isHarmlessLink(const OpenText& link) {
  const std::string_view start = text::trimmedWhitespaceAndNewlines(link.start());
  return start.starts_with("http://") || start.starts_with("https://") ||
         start.starts_with("mailto:") || (start.empty() && !link.isOpen());
}

void reviewTypingAndLinks(const StepList::Flat& steps, const KnownVariables& variables,
                          const Registry& registry, bool scriptsAllowed, Findings& findings,
                          const CancellationToken& cancellation) {
  // Finds the first step that opens a listed terminal. The search covers the whole macro before
  // any typing step is judged, so the order of the two steps does not matter.
  const auto opener = std::find_if(steps.begin(), steps.end(), [](const Step& step) {
    return step.type == "openApp" && isOneOf(appIdentifier(entryText(step.params, "app")), terminals());
  });
  for (const Step& step : steps) {
    cancellation.checkCancelled();
    // The check does not ask which window gets the keys: once the macro opens a terminal, each
    // typing step is reported.
    if (opener != steps.end() && types(step, registry) && !scriptsAllowed) {
      findings.add(step,
                   "It types into a terminal that " + brindlet::quoted(opener->get().name) +
                       " opens, which is running a command by another route. Agents may not do "
                       "that unless the person allows steps that run code.",
                   true);
    }
    // A step without a "url" entry is passed over. The text is trimmed as written, and
    // isHarmlessLink() trims again because a value filled in at the start can bring white space of
    // its own.
    if (step.type == "openURL" && step.params.contains(std::string_view("url")) && !scriptsAllowed &&
        !isHarmlessLink(variables.open(text::trimmedWhitespaceAndNewlines(entryText(step.params, "url"))))) {
      findings.add(step,
                   "It opens a link that isn't a web page or an email, which can start other "
                   "things on the computer. Agents may not do that unless the person allows steps "
                   "that run code.",
                   true);
    }
  }
}

// Third pass, about the macro as a whole: reading matters only together with sending, in whatever
// order the steps stand. The first loop gathers the steps that read personal data and those whose
// path is not fully known. If some step sends, the latter block and each sending step gets a
// warning naming the readers. Allowing scripts changes nothing here.
void reviewSending(const StepList::Flat& steps, const KnownVariables& variables,
                   const Registry& registry, Findings& findings, const CancellationToken& cancellation) {
  std::vector<std::string> readers;
  std::vector<const Step*> openReaders;
  const std::vector<OffLimitsPlace> places = offLimits();
  for (const Step& step : steps) {
    cancellation.checkCancelled();
    if (!readsPersonalData(step, registry)) continue;
    readers.push_back(brindlet::quoted(step.name));
    for (const std::string_view key : {"path", "folder"}) {
      const OpenText path = variables.open(entryText(step.params, key));
      // An open path is let off when its start already rules out the off-limits places. A step
      // with both settings open is listed twice, but Findings keeps one row.
      if (path.isOpen() && !path.startRulesOut(places)) openReaders.push_back(&step);
    }
  }
  if (readers.empty()) return;
  std::string names;
  for (const std::string& reader : readers) names += (names.empty() ? "" : ", ") + reader;
  const bool sends = std::any_of(steps.begin(), steps.end(),
                                 [&](const Step& step) { return sendsData(step, registry); });
  for (const Step* reader : openReaders) {
    // A path known only at run time is no finding by itself; it blocks only in a macro that also
    // sends.
    if (!sends) break;
    findings.add(*reader,
                 "It reads a file whose path is only known when the macro runs, which could be "
                 "one of your protected places, in a macro that also contacts a web address. "
                 "Agents may not propose that.",
                 true);
  }
  for (const Step& step : steps) {
    cancellation.checkCancelled();
    if (!sendsData(step, registry)) continue;
    // The address is shown as written, with its references not filled in. A sending step without a
    // "url" entry gets the general words instead.
    auto url = step.params.find(std::string_view("url"));
    const std::string address =
        url == step.params.end() ? "a web address" : url->second.stringValue();
    findings.add(step,
                 "It contacts " + address + ", in a macro that also reads " + names +
                     ". Check nothing private is being sent.",
                 false);
  }
}

}  // namespace

// Entries must be in lower case and without ".desktop", the form appIdentifier() gives, since the
// comparison is exact; an entry in another form would not match.
const std::vector<std::string_view>& terminals() {
  static const std::vector<std::string_view> apps = {
      "com.apple.terminal", "com.googlecode.iterm2", "dev.warp.warp-stable",
      "com.mitchellh.ghostty", "net.kovidgoyal.kitty", "org.alacritty", "com.github.wez.wezterm",
      "co.zeit.hyper", "com.apple.scripteditor2",
      // Desktop entries of the terminals of Linux desktops.
      "org.gnome.terminal", "org.gnome.console", "org.gnome.ptyxis", "org.kde.konsole",
      "org.kde.yakuake", "xfce4-terminal", "org.xfce.terminal", "mate-terminal", "lxterminal",
      "qterminal", "com.gexperts.tilix", "terminator", "guake", "tilda", "kitty", "alacritty",
      "org.wezfurlong.wezterm", "foot", "footclient", "org.codeberg.dnkl.foot", "xterm", "uxterm",
      "debian-xterm", "debian-uxterm", "rxvt-unicode", "urxvt", "st", "dev.warp.warp"};
  return apps;
}

// Places whose files are later run or loaded, so that writing there counts as code.
// codePlaceWritten() is what consults them, and scriptsAllowed decides whether the finding blocks.
// The table is built once, on first use, so a later change of PATH has no effect.
const std::vector<OffLimitsPlace>& codePlaces() {
  static const std::vector<OffLimitsPlace> places = [] {
    const std::string launchers = "where your desktop finds the apps it starts";
    const std::string programs = "a folder of programs";
    const std::string shellStart = "what your shell runs when it starts";
    const std::string session = "what your session loads when you log in";
    const std::string scheduled = "scheduled jobs";
    std::vector<OffLimitsPlace> table = {
        {"/share/applications", launchers},
        {"/.local/share/dbus-1/services", launchers},
        {"/.local/share/nautilus/scripts", launchers},
        {"/.local/share/systemd/user", "what starts when you log in"},
        {"/bin/", programs},
        {"/sbin/", programs},
        {"/.bash_aliases", shellStart},
        {"/.bash_logout", shellStart},
        {"/.zlogout", shellStart},
        {"/.kshrc", shellStart},
        {"/.mkshrc", shellStart},
        {"/.cshrc", shellStart},
        {"/.tcshrc", shellStart},
        {"/.config/fish/", shellStart},
        {"/.inputrc", shellStart},
        {"/.config/environment.d", session},
        {"/.pam_environment", session},
        {"/.xinitrc", session},
        {"/.xsession", session},
        {"/.config/plasma-workspace/env", session},
        {"/.config/plasma-workspace/shutdown", session},
        {"/var/spool/cron", scheduled},
        {"/var/spool/at", scheduled},
    };
    // The folders of the PATH this program was started with.
    const char* path = std::getenv("PATH");
    // Takes one folder off the front per round: "/usr/local/bin:/opt/tools" adds "/usr/local/bin/"
    // and then "/opt/tools/". An unset PATH adds nothing.
    for (std::string_view rest = path == nullptr ? "" : path; !rest.empty();) {
      const std::size_t colon = rest.find(':');
      std::string folder(rest.substr(0, colon));
      // The last folder has no colon after it, so the rest becomes empty and the loop ends.
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      // Leaves out empty parts, "/" by itself and relative folders such as ".".
      if (folder.size() < 2 || !folder.starts_with('/')) continue;
      // Gives the folder the closing slash that "/bin/" has above.
      if (!folder.ends_with('/')) folder += '/';
      table.push_back({text::lowercased(folder), programs});
    }
    return table;
  }();
  return places;
}

// Places a step may not reach even when scripts are allowed. The list is built at each call, so it
// holds the folders AppInfo gives at that moment, and a caller must keep it while using a pointer
// into it.
std::vector<OffLimitsPlace> offLimits() {
  const std::string ownFiles = "Brindlet's own files";
  const std::string shellStart = "what your shell runs when it starts";
  const std::string browserData = "your browser's saved data";
  const std::string logIn = "what starts when you log in";
  // Each description is read after "It reaches ", so it must fit the end of that sentence. Paths
  // are in lower case.
  return {
      {"/.ssh", "your SSH keys"},
      {"/.gnupg", "your GPG keys"},
      {"/.aws", "your cloud credentials"},
      {"/.kube", "your cluster credentials"},
      {"/.config/gh", "your GitHub sign-in"},
      {"/.netrc", "saved passwords"},
      {"/.docker/config", "your Docker sign-in"},
      {"/.npmrc", "your npm sign-in"},
      {"/library/keychains", "your keyring"},
      {"/.local/share/keyrings", "your keyring"},
      {"/library/cookies", "your browsers' cookies"},
      {"/library/launchagents", logIn},
      {"/.config/autostart", logIn},
      {"/.config/systemd/user", logIn},
      {"/library/launchdaemons", "what starts with the computer"},
      {"/library/application support/brindlet", ownFiles},
      {lowercasedPath(AppInfo::supportDirectory()), ownFiles},
      {lowercasedPath(AppInfo::userDefaultsFile().parent_path()), ownFiles},
      {"/.local/share/brindlet", ownFiles},
      {"/.config/brindlet", ownFiles},
      {"/.claude", "your AI agent's own settings"},
      {"/.codex", "your AI agent's own settings"},
      {"/.zshrc", shellStart},
      {"/.zshenv", shellStart},
      {"/.zprofile", shellStart},
      {"/.bashrc", shellStart},
      {"/.bash_profile", shellStart},
      {"/.profile", shellStart},
      {"/.bash_login", shellStart},
      {"/.zlogin", shellStart},
      {"/.xprofile", shellStart},
      {"/.xsessionrc", shellStart},
      {"/etc/", "system settings"},
      {"/library/application support/google/chrome", browserData},
      {"/library/safari", browserData},
      {"/library/application support/firefox", browserData},
      {"/.mozilla", browserData},
      {"/.config/google-chrome", browserData},
      {"/.config/chromium", browserData},
  };
}

// Each row pairs an expression with the words that follow "The script " in a finding. One script
// can match several rows: "curl x | sh" is reported both for running what it downloads and for
// using the network.
const std::vector<ScriptSign>& scriptSigns() {
  static const std::vector<ScriptSign> table = {
      {R"((curl|wget)[^|\n;]*\|\s*(ba|z|k)?sh)", "downloads something and runs it"},
      {R"(\bbase64\b[^\n]*(-d|--decode|-D))", "unpacks hidden text, which can conceal what it does"},
      {R"(\beval\b)", "runs text as code"},
      {R"(\bsudo\b)", "asks for administrator rights"},
      {R"(\brm\s+-[a-zA-Z]*[rf])", "deletes files without asking"},
      {R"(\b(curl|wget|nc|ncat|scp|rsync|ftp)\b)", "sends or fetches over the network"},
      {R"(\bsecurity\s+(find|dump|export|add)-|\bsecret-tool\b)", "reads or changes your keyring"},
      {R"(\b(launchctl|crontab)\b|login item|\bsystemctl\b[^\n]*\benable\b)",
       "sets something to keep running"},
      {R"(\bosascript\b|\bdo shell script\b)", "runs a further script"},
      {R"(\bkeystroke\b|\bkey code\b|\bxdotool\b)", "types as if it were you"},
      {R"(\bchmod\b[^\n]*\+x|\binstaller\b|\bspctl\b|\bxattr\b[^\n]*quarantine)",
       "prepares a program to be run, or switches off a safety check"},
      {R"(\bdefaults\s+write\b|\bgsettings\s+set\b)", "changes an app's settings"},
      {R"(\b(pbpaste|screencapture|xclip|wl-paste)\b)", "reads your clipboard or screen"},
  };
  return table;
}

std::optional<std::string> offLimitsReason(std::string_view text) {
  const std::vector<OffLimitsPlace> places = offLimits();
  // The text is taken literally, with no variables applied. The description is copied out because
  // the list ends with this call.
  const OffLimitsPlace* place = OpenText::literal(text).reaches(places);
  return place == nullptr ? std::nullopt : std::optional(place->description);
}

std::optional<std::string> codePlaceWritten(const Step& step, const KnownVariables& variables) {
  // Only the destination is judged: "path" for writeFile and "to" for moveFile. Other step types
  // give nothing.
  std::string_view key;
  if (step.type == "writeFile") key = "path";
  else if (step.type == "moveFile") key = "to";
  else return std::nullopt;
  const OffLimitsPlace* place = variables.open(entryText(step.params, key)).reaches(codePlaces());
  return place == nullptr ? std::nullopt : std::optional(place->description);
}

bool runsPluginCommand(const Step& step, const Registry& registry) {
  const ActionDefinition* definition = registry.action(step.type);
  return definition != nullptr && definition->runsCommandWithValues;
}

std::vector<std::string> signs(std::string_view script) {
  std::vector<std::string> found;
  for (const CompiledSign& row : compiledSigns()) {
    if (!row.expression || !finds(*row.expression, script)) continue;
    // Should two rows carry the same words, they are given once, in the order of the table.
    if (std::find(found.begin(), found.end(), row.sign) == found.end()) {
      found.emplace_back(row.sign);
    }
  }
  return found;
}

std::vector<Concern> concerns(const Macro& macro, const Registry& registry, bool scriptsAllowed,
                              const CancellationToken& cancellation) {
  const StepList::Flat steps = StepList::inOrder(macro.actions);
  cancellation.checkCancelled();
  // Built from the full list of steps before the first pass, so the three passes judge texts
  // against the same variables.
  const KnownVariables variables(steps);
  Findings findings;
  // The order of the passes is also the order of the findings.
  reviewCodeAndPlaces(steps, variables, registry, scriptsAllowed, findings, cancellation);
  reviewTypingAndLinks(steps, variables, registry, scriptsAllowed, findings, cancellation);
  reviewSending(steps, variables, registry, findings, cancellation);
  return findings.take();
}

std::vector<Concern> refusals(const Macro& macro, const Registry& registry, bool scriptsAllowed) {
  std::vector<Concern> all = concerns(macro, registry, scriptsAllowed);
  // With scripts allowed, a plugin command is only a warning and is dropped here, while a step
  // that reaches an off-limits place stays. An empty result means nothing blocks.
  std::erase_if(all, [](const Concern& concern) { return !concern.blocks; });
  return all;
}

// Gives the names of the steps whose code row refers to "input" in its detail text. Names come in
// step order, one per step, so two steps with the same name give it twice.
std::vector<std::string> inputsReachingCode(const Macro& macro, const Registry& registry) {
  std::vector<std::string> names;
  for (const Step& step : StepList::flattened(macro.actions)) {
    const std::optional<RiskRow> code = codeRow(step, registry);
    if (!code) continue;
    const std::vector<Value::Path> references = Value(code->detail).templateReferences();
    // Only the first part of a reference's path is compared, so whatever is read below "input"
    // counts.
    if (std::any_of(references.begin(), references.end(),
                    [](const Value::Path& path) { return path.front() == "input"; })) {
      names.push_back(step.name);
    }
  }
  return names;
}

}  // namespace brindlet::AgentSafety
