#pragma once
// The macro document: a macro with its inputs, triggers, conditions and steps. Plain values;
// copying a macro copies its whole tree. Default-constructed records carry the defaults that
// reading a document gives a missing key (new random ids included).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "base/uuid.h"
#include "model/concurrency_policy.h"
#include "model/step.h"
#include "model/value.h"

namespace brindlet {

struct TriggerConfig {
  Uuid id = Uuid::random();
  std::string type{};  // a trigger type id of the catalogue
  Value::Dict params{};

  static TriggerConfig fromValue(const Value& json);
  Value toValue() const;
  friend bool operator==(const TriggerConfig& a, const TriggerConfig& b);
};

struct ConditionConfig {
  Uuid id = Uuid::random();
  std::string type{};  // a condition type id of the catalogue
  Value::Dict params{};
  bool negate = false;

  static ConditionConfig fromValue(const Value& json);
  Value toValue() const;
  friend bool operator==(const ConditionConfig& a, const ConditionConfig& b);
};

// A named input, reached as {{input.name}}, with the value used when the caller passes none.
struct MacroInput {
  Uuid id = Uuid::random();
  std::string name{};
  Value defaultValue = Value("");

  static MacroInput fromValue(const Value& json);
  Value toValue() const;
  friend bool operator==(const MacroInput& a, const MacroInput& b);
};

struct Macro {
  Uuid id = Uuid::random();
  std::string name = "Untitled";
  std::string icon{};   // empty: chosen automatically
  std::string color{};  // empty: chosen by the application
  bool isEnabled = true;
  bool showInMenuBar = true;
  ConcurrencyPolicy concurrency = ConcurrencyPolicy::drop;
  std::vector<MacroInput> inputs{};
  std::vector<TriggerConfig> triggers{};
  std::vector<ConditionConfig> conditions{};
  std::vector<Step> actions{};
  std::string folder{};  // empty: no folder
  bool isPinned = false;
  std::optional<Timestamp> snoozedUntil{};
  bool allowsLinks = false;
  bool allowsAgents = false;
  std::optional<std::string> origin{};  // who offered it, for a macro an agent proposed

  // Whether snoozedUntil is set and strictly later than the moment.
  bool isSnoozed(Timestamp at) const { return snoozedUntil && *snoozedUntil > at; }

  // The JSON form. Reading is lenient: null counts as missing and a missing key takes its
  // default; a missing "type" (of a trigger, condition or step) or input "name", a value of
  // the wrong JSON type, an unknown "concurrency" or an "id" that is no UUID fails the whole
  // macro with BrindletError. Dates are seconds since 1 January 2001 UTC.
  static Macro fromValue(const Value& json);
  // Parses the text first; text that is not JSON fails the same way.
  static Macro fromJson(std::string_view text);
  Value toValue() const;
  // The file form: pretty-printed, keys sorted, slashes unescaped. Throws BrindletError when a
  // value inside holds a number that is not finite.
  std::string toJson() const;

  // Texts compare as canonically equivalent (capitals matter), everything else exactly.
  friend bool operator==(const Macro& a, const Macro& b);
};

// A macro that several holders share and none changes: the application's saved copy, the
// engine's list and the runs going on with it.
using MacroRef = std::shared_ptr<const Macro>;

// The macro whose id (in either case), else whose name (ignoring case), is the text; nothing
// when there is none. Folds every name it passes: for many look-ups in one list, MacroIndex.
const Macro* findMacro(std::string_view idOrName, const std::vector<Macro>& macros);

}  // namespace brindlet
