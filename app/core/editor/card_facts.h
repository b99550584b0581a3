#pragma once
// What the editor's trigger, condition and step cards show in their headers, worked out from
// the macro, the catalogue and what the editor hands down. Compared as a whole, so a card is
// redrawn only when what it shows changed.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/registry.h"
#include "core/fields/item_picture.h"
#include "core/fields/summary.h"
#include "core/theme/editor_environment.h"
#include "core/theme/theme_rules.h"
#include "logic/scope.h"
#include "model/macro.h"

namespace brindlet {

struct CardFacts {
  std::string icon{};
  Theme::ThemeColor tint = Theme::ThemeColor::gray;
  std::string title{};
  std::optional<std::string> kind{};
  std::optional<std::string> badge{};
  std::optional<std::string> help{};
  std::string subtitle{};  // the owning app, then the summary with its references marked
  bool dimmed = false;
  std::vector<std::string> issues{};
  std::optional<std::string> note{};
  bool isNext = false;
  std::optional<RunStatus> runStatus{};
  std::optional<std::string> runError{};
  std::optional<std::string> runNote{};
  std::optional<std::string> dragID{};
  ItemPicture::Source picture{};
  bool operator==(const CardFacts&) const = default;
};

// What every card of one editor reads besides its own item: among it the macro's scope, worked
// out once for all its cards.
struct CardContext {
  const Registry& registry;
  const std::vector<Macro>& macros;
  const Scope::Places& scope;
  const EditorEnvironment& environment;
  const std::set<Uuid>& hotkeyConflicts;
  Summary::AppName appName{};
  // The installed apps and the connected payment accounts, for the pictures and the owning apps;
  // without them a card shows its symbol and no app.
  const AppCatalog* apps = nullptr;
  const std::vector<PaymentAccount>* accounts = nullptr;
};

namespace CardRules {

// The context's scope is the macro's.

CardFacts trigger(const Macro& macro, const TriggerConfig& trigger, const CardContext& context);
CardFacts condition(const Macro& macro, const ConditionConfig& condition, const CardContext& context);
CardFacts step(const Macro& macro, const Step& step, const CardContext& context);

}  // namespace CardRules

}  // namespace brindlet
