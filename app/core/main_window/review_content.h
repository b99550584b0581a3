#pragma once
// What the review of an offered macro shows, worked out from the offer alone: the header, the
// change summary, the warnings, the WHEN / ONLY IF / DO outline with its marks, and the steps that
// run code and must be ticked before the offer can be accepted. Marks, warnings, code and ticks
// belong to a step by its id, never its name: names in a file need not be unique.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/uuid.h"
#include "catalogue/registry.h"
#include "core/fields/summary.h"
#include "core/pending_import.h"
#include "core/theme/theme_rules.h"
#include "exchange/macro_exchange.h"
#include "exchange/macro_review.h"

namespace brindlet::Review {

// One line of the outline.
struct Line {
  Uuid id{};
  MacroReview::Change change = MacroReview::Change::same;
  int depth = 0;
  bool startsOtherwise = false;
  std::optional<int> number{};  // steps not removed, counted from 1
  std::string title{};          // "Not: " for a negated condition, then the label or the name
  std::optional<std::string> caption{};  // the definition's name, when the title is the step's label
  std::string icon{};
  Theme::ThemeColor tint = Theme::ThemeColor::gray;  // gray on a removed row
  std::optional<MacroExchange::Risk> risk{};
  std::optional<std::string> was{};  // "Was: " and the settings before, when they read differently
  std::string summary{};             // with its marks; empty while the code is shown instead
  std::optional<std::string> code{};
  std::vector<std::string> warnings{};
  bool needsTick = false;  // the step runs code: its box must be ticked
  bool removed() const { return change == MacroReview::Change::removed; }
};

struct Section {
  std::string title{};
  Theme::ThemeColor tint = Theme::ThemeColor::gray;
  std::optional<std::string> emptyText{};  // shown when it has no lines
  std::vector<Line> lines{};
};

struct Content {
  Theme::Style style{};
  std::string title{};
  std::string source{};  // who offers it
  std::string from{};    // the line under the title: fromLine(source, waiting)
  std::vector<std::string> changes{};  // the rename line and the count, for a change
  std::optional<std::string> warning{};
  std::vector<Section> sections{};
  std::optional<std::string> allClear{};
  std::optional<std::string> needs{};
  std::optional<std::string> agentsWarning{};
  std::string next{};
  std::string declineTitle{};
  std::string acceptTitle{};
  bool acceptOnReturn = false;
  std::vector<Uuid> codeSteps{};  // every step that runs code, once each, in the risks' order
};

// What the app object knows that the outline reads: the registry, the macros (for summaries
// naming them), the globals' names, and how many offers wait.
struct Context {
  const Registry& registry;
  const std::vector<Macro>& macros;
  std::vector<std::string> globalNames{};
  std::size_t waiting = 1;
  Summary::AppName appName{};
};

Content content(const PendingImport& offer, const Context& context);

// "From " and who offers it, then how many offers wait when it is more than this one (the one
// shown is always the first of them).
std::string fromLine(const std::string& source, std::size_t waiting);

// The code steps not yet ticked.
std::size_t unread(const Content& content, const std::set<Uuid>& read);
// The reminder of what is left to tick; nothing once every code step is ticked.
std::optional<std::string> tickReminder(std::size_t unread);

// The change mark's text for a change other than `same`.
std::string tagText(MacroReview::Change change);
// Its colour.
Theme::ThemeColor tagTint(MacroReview::Change change);

}  // namespace brindlet::Review
