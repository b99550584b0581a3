#pragma once
// What an AI agent reads to learn how a macro is written and what it can be built from: the
// guide, the catalogue (one line per trigger, condition and action) and the full details of
// one type, with the real choices this computer offers. Plain Markdown, made afresh from the
// registry on every call; only the guide is kept.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/param_kind.h"
#include "catalogue/registry.h"
#include "model/value.h"

namespace brindlet::Authoring {

// What the person has, so that the details can name real choices.
struct Facts {
  struct MacroName {
    std::string id{};  // upper-case UUID text
    std::string name{};
  };

  std::vector<std::string> paymentAccounts{};  // as an agent may write them into a setting
  std::map<DeviceKind, std::vector<std::string>> devices{};
  std::vector<MacroName> macros{};

  // Macros compare by id alone, in order.
  friend bool operator==(const Facts& a, const Facts& b);
};

// What of the person's own a setting of a kind names in its details: the devices of its kind,
// the macros or the payment accounts; nothing for the other kinds.
enum class FactKind { devices, macros, paymentAccounts };
std::optional<FactKind> factKind(const ParamKind& kind);

// The fixed guide to writing a macro (no final line break).
const std::string& guide();
// The guide followed by the catalogue; ends with a line break.
std::string index(const Registry& registry);
// Every trigger, condition and action section for the type id, optionally narrowed by a
// "trigger:", "condition:" or "action:" prefix; nothing when there is none.
std::optional<std::string> details(std::string_view type, const Registry& registry,
                                   const Facts& facts);
// The word that names a kind of setting for agents.
std::string word(const ParamKind& kind);
// Compact JSON, "/" escaped; "null" when the value cannot be written.
std::string json(const Value& value);
// The texts sorted, each in double quotes, joined with ", ".
std::string list(std::vector<std::string> texts);

}  // namespace brindlet::Authoring
