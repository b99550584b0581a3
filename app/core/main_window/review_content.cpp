/*
 * Turns an offered macro, and the macro it would replace if there is one, into the texts and marks
 * of a review sheet. `content` gets the row differences from `MacroReview::outline` and hands them
 * to an `Outliner`, which looks up risks, concerns and definitions once for the whole offer and
 * then builds the lines section by section. The wording splits throughout on whether the offer
 * replaces a macro. `unread` and `tickReminder` then work from the finished content and the set of
 * ticked steps.
 */
#include "core/main_window/review_content.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "exchange/agent_safety.h"
#include "logic/scope.h"
#include "permissions/permissions.h"
#include "stores/activity_log.h"
#include "text/text.h"
#include "core/linux_wording.h"

namespace brindlet::Review {

namespace {

// Texts from the offer are shown cut as the activity log cuts them; the macro keeps them whole.
std::string cut(std::string_view text) { return ActivityLog::cut(text); }

std::string inQuotes(const std::string& text) { return "\u201C" + cut(text) + "\u201D"; }

// Code to be ticked as read is shown whole up to a length the sheet lays out at once; past it,
// the line says how much isn't shown, so that nothing the person ticked hides more code after it.
constexpr std::size_t longestShownCode = 20000;

// The limit counts characters, not bytes. Code of 20500 characters shows its first 20000, followed
// by a line saying that 500 more aren't shown; code of exactly 20000 is returned as it is.
std::string shownCode(std::string_view code) {
  const std::size_t length = text::characterCount(code);
  if (length <= longestShownCode) return std::string(code);
  return text::truncated(code, longestShownCode) + "\n" +
         text::formatNumber(static_cast<double>(length - longestShownCode)) +
         " more characters aren't shown here. Read them in the editor before you switch the macro on.";
}

// A row's definition as the outline shows it.
struct Definition {
  std::string name;
  std::string icon;
  std::vector<ParamSpec> specs;
  Theme::ThemeColor tint;
};

// A type the registry doesn't know still gets a line: it names the type, keeps a tint for its kind
// and has no parameter specs. The closing parenthesis is added here, so the wording constant has
// to supply the opening one.
Definition definitionOf(const MacroReview::Row& row, const Registry& registry) {
  const auto missing = [&](Theme::ThemeColor tint) {
    return Definition{std::string(LinuxWording::missingHere) + row.type + ")", "questionmark.square.dashed", {}, tint};
  };
  switch (row.kind) {
    case MacroReview::Kind::trigger:
      if (const TriggerDefinition* found = registry.trigger(row.type)) {
        return {found->descriptor.name, found->descriptor.icon, found->descriptor.params, Theme::trigger};
      }
      return missing(Theme::trigger);
    case MacroReview::Kind::condition:
      if (const ConditionDefinition* found = registry.condition(row.type)) {
        return {found->descriptor.name, found->descriptor.icon, found->descriptor.params, Theme::condition};
      }
      return missing(Theme::condition);
    case MacroReview::Kind::step:
      if (const ActionDefinition* found = registry.action(row.type)) {
        return {found->descriptor.name, found->descriptor.icon, found->descriptor.params,
                Theme::tint(found->descriptor.category)};
      }
      return missing(Theme::tint(""));
  }
  return missing(Theme::ThemeColor::gray);
}

// Holds what is worked out once per offer and shared by its lines. It keeps a reference to the
// context, which therefore has to outlive it.
class Outliner {
 public:
  Outliner(const Macro& offered, const Context& context)
      : context_(context),
        places_(offered, context.registry, context.globalNames),
        risks_(MacroExchange::risks(offered, context.registry)) {
    // `try_emplace` leaves an existing entry alone, so a step keeps its earliest risk: for risks
    // of steps A, B, A the map holds A at 0 and B at 1. The values are positions in `risks_`,
    // which must not be reordered afterwards.
    for (std::size_t index = 0; index < risks_.size(); ++index) firstRisk_.try_emplace(risks_[index].stepID, index);
    // Concerns are gathered by step id, so a step with several keeps them in the order they were
    // reported.
    for (AgentSafety::Concern& concern : AgentSafety::concerns(offered, context.registry, true)) {
      warnings_[concern.stepID].push_back(std::move(concern.message));
    }
  }

  const std::vector<MacroExchange::Risk>& risks() const { return risks_; }

  Line line(const MacroReview::Row& row, std::optional<int> number) const {
    const Definition definition = definitionOf(row, context_.registry);
    Line line{.id = row.id,
              .change = row.change,
              .depth = row.depth,
              .startsOtherwise = row.startsOtherwise,
              .number = number,
              .icon = definition.icon,
              .tint = row.change == MacroReview::Change::removed ? Theme::ThemeColor::gray : definition.tint};
    // A label of nothing but whitespace counts as no label, and the definition's name becomes the
    // title. A negated condition labelled " At home " is titled "Not: At home", with the
    // definition's name as its caption.
    const std::string label(text::trimmedWhitespaceAndNewlines(row.label));
    line.title = (row.negated ? "Not: " : "") + cut(label.empty() ? definition.name : label);
    if (!label.empty()) line.caption = cut(definition.name);

    // A step's references are described from that step's place in the macro; triggers and
    // conditions have no such place and pass nothing.
    const std::optional<Uuid> before =
        row.kind == MacroReview::Kind::step ? std::optional<Uuid>(row.id) : std::nullopt;
    const Summary::Describe describe = [&](std::string_view reference) { return places_.describe(reference, before); };
    const std::string summary =
        Summary::text(row.params, definition.specs, context_.macros, describe, context_.appName);
    // The earlier settings go through the same specs and the same `describe` as the new ones, so
    // the two texts differ only where the settings do. They are compared without marks, and a row
    // whose texts read alike gets no "Was:" line even if it is marked as changed.
    if (row.previous) {
      const std::string was = Summary::plain(
          Summary::text(*row.previous, definition.specs, context_.macros, describe, context_.appName));
      if (!was.empty() && was != Summary::plain(summary)) line.was = "Was: " + cut(was);
    }

    // Risks and concerns are worked out from the offered macro, which no longer holds a removed
    // step, so such a row carries neither and asks for no tick.
    if (row.kind == MacroReview::Kind::step && !line.removed()) {
      if (const auto risk = firstRisk_.find(row.id); risk != firstRisk_.end()) line.risk = risks_[risk->second];
      if (const auto warnings = warnings_.find(row.id); warnings != warnings_.end()) {
        for (const std::string& warning : warnings->second) line.warnings.push_back(cut(warning));
      }
    }
    const bool runsCode = line.risk && line.risk->level == MacroExchange::Risk::Level::code;
    line.needsTick = runsCode;
    // Code takes the summary's place, so a line fills one or the other. A code step whose risk has
    // no detail falls back to the summary and still needs its tick.
    if (runsCode && !line.risk->detail.empty()) {
      line.code = shownCode(line.risk->detail);
    } else {
      line.summary = cut(summary);
    }
    return line;
  }

  Section section(std::string title, Theme::ThemeColor tint, const std::vector<MacroReview::Row>& rows,
                  bool numbered, std::optional<std::string> emptyText) const {
    Section section{std::move(title), tint, std::move(emptyText), {}};
    int counted = 0;
    for (const MacroReview::Row& row : rows) {
      std::optional<int> number;
      // Removed rows are passed over so that the numbers match the macro as it would become: kept,
      // removed, added are numbered 1, none, 2. Depth plays no part, so nested steps share the one
      // count.
      if (numbered && row.change != MacroReview::Change::removed) number = ++counted;
      section.lines.push_back(line(row, number));
    }
    return section;
  }

 private:
  const Context& context_;
  Scope::Places places_;
  std::vector<MacroExchange::Risk> risks_;
  std::unordered_map<Uuid, std::size_t> firstRisk_;  // a step's first risk
  std::unordered_map<Uuid, std::vector<std::string>> warnings_;
};

// The separator goes in only once something has been written, so a single part comes back
// unchanged.
std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string result;
  for (const std::string& part : parts) result += (result.empty() ? "" : separator) + part;
  return result;
}

}  // namespace

std::string fromLine(const std::string& source, std::size_t waiting) {
  std::string line = "From " + source;
  if (waiting > 1) line += "  \u00B7  1 of " + std::to_string(waiting) + " waiting";
  return line;
}

Content content(const PendingImport& offer, const Context& context) {
  const Macro& offered = offer.macro;
  // Points into the offer, and is null when the macro would be added as new. The choices of
  // wording below hang on it.
  const Macro* replaced = offer.replaces ? &*offer.replaces : nullptr;
  const MacroReview::Outline outline = MacroReview::outline(offered, replaced);
  const Outliner outliner(offered, context);

  Content content;
  content.style = Theme::style(offered, context.registry);
  content.title = replaced ? "Change " + inQuotes(replaced->name) + "?" : "Add " + inQuotes(offered.name) + "?";
  content.source = cut(offer.source);
  // Uses the source as already cut, so it has to follow the line that sets it.
  content.from = fromLine(content.source, context.waiting);

  if (replaced) {
    if (offered.name != replaced->name) content.changes.push_back("It would be renamed " + inQuotes(offered.name) + ".");
    // The count picks the wording: 0 gives "Nothing it does would change.", 1 gives "1 thing would
    // change" and 3 gives "3 things would change".
    const std::size_t changed = outline.changes();
    content.changes.push_back(changed == 0 ? "Nothing it does would change."
                                           : std::to_string(changed) + (changed == 1 ? " thing" : " things") +
                                                 " would change, marked below.");
  }

  // Exactly one of `warning` and `allClear` is set, depending on whether the list of risks is
  // empty.
  const auto& risks = outliner.risks();
  if (!risks.empty()) {
    content.warning = replaced ? "Read the marked steps. Only make the change if it's one you asked for."
                               : "Read the marked steps before you trust it. A macro someone else made can do "
                                 "anything you can.";
  } else {
    content.allClear = "Nothing in it runs scripts, changes files or contacts the internet.";
  }
  // A step may appear among the risks more than once. `insert` reports true only the first time,
  // so the step is listed once and `unread` can't count it twice.
  std::unordered_set<Uuid> codeSteps;
  for (const MacroExchange::Risk& risk : risks) {
    if (risk.level == MacroExchange::Risk::Level::code && codeSteps.insert(risk.stepID).second) {
      content.codeSteps.push_back(risk.stepID);
    }
  }

  // WHEN is added even without triggers, because its empty text says how the macro can still be
  // run. ONLY IF is left out when there are no conditions, and DO is the one section with numbers.
  content.sections.push_back(outliner.section("WHEN", Theme::trigger, outline.triggers, false,
                                              std::string(LinuxWording::onlyFromMenu)));
  if (!outline.conditions.empty()) {
    content.sections.push_back(outliner.section("ONLY IF", Theme::condition, outline.conditions, false, std::nullopt));
  }
  content.sections.push_back(outliner.section("DO", Theme::ThemeColor::blue, outline.steps, true, std::nullopt));

  std::vector<std::string> needs;
  for (const Permission& permission : Permissions::required(offered, context.registry)) needs.push_back(permission.title());
  if (!needs.empty()) content.needs = "It will need: " + joined(needs, ", ") + ".";

  if (replaced) {
    // Both this and the on or off state below are read from the macro being replaced, not from the
    // offer.
    if (replaced->allowsAgents) content.agentsWarning = "Agents are allowed to run this macro, so one could run it as changed.";
    content.next = "It stays switched " +
                   std::string(replaced->isEnabled ? "on, so the change takes effect straight away" : "off") +
                   ". The version it replaces is kept under Earlier versions.";
    content.declineTitle = "Keep It As It Is";
    content.acceptTitle = "Make the Change";
  } else {
    content.next = "It's added switched off. Look it over in the editor, then turn it on.";
    content.declineTitle = "Don't Add";
    content.acceptTitle = "Add, Switched Off";
    // Set for an addition only; a change keeps the default of false.
    content.acceptOnReturn = true;
  }
  return content;
}

// Counts over the code steps rather than the ticks, so ids in `read` that aren't code steps make
// no difference.
std::size_t unread(const Content& content, const std::set<Uuid>& read) {
  return static_cast<std::size_t>(std::count_if(content.codeSteps.begin(), content.codeSteps.end(),
                                                 [&](const Uuid& step) { return !read.contains(step); }));
}

std::optional<std::string> tickReminder(std::size_t unread) {
  if (unread == 0) return std::nullopt;
  if (unread == 1) return "Tick the step that runs code once you've read it.";
  return "Tick each of the " + std::to_string(unread) + " steps that run code once you've read it.";
}

std::string tagText(MacroReview::Change change) {
  switch (change) {
    case MacroReview::Change::added: return "New";
    case MacroReview::Change::changed: return "Changed";
    case MacroReview::Change::removed: return "Removed";
    // An unchanged row has no tag, so it gets the empty text.
    case MacroReview::Change::same: break;
  }
  return "";
}

// The default covers `removed` and also `same`, whose tag has no text to colour.
Theme::ThemeColor tagTint(MacroReview::Change change) {
  switch (change) {
    case MacroReview::Change::added: return Theme::ThemeColor::green;
    case MacroReview::Change::changed: return Theme::ThemeColor::orange;
    default: return Theme::ThemeColor::red;
  }
}

}  // namespace brindlet::Review
