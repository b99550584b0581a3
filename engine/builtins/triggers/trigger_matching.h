#pragma once
// What the trigger types' match rules share: reading a trigger's settings and an event's
// payload, and the tests on event words, device names and file names. All pure; they never
// fail, and any thread may call them.
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/prepared_trigger.h"
#include "model/macro.h"
#include "model/value.h"

namespace brindlet::Builtins {

// The text of the value under key (Value::stringValue); `missing` when there is none.
std::string textOf(const Value::Dict& values, std::string_view key, std::string_view missing = {});
// The value under key read as a number (Value::asNumber); nothing when there is none or it
// can't be read as one.
std::optional<double> numberOf(const Value::Dict& values, std::string_view key);
// Whether values hold key and its text equals wanted, case included.
bool holdsText(const Value::Dict& values, std::string_view key, std::string_view wanted);

// Whether the trigger's choice under key lets the payload through: the setting missing or
// equal to `any` lets everything through; otherwise the payload's text under the same key must
// equal it.
bool choiceMatches(const TriggerConfig& trigger, const Value::Dict& payload, std::string_view key,
                   std::string_view any);
// The choice under "event": whether the setting lets the event's word through.
bool eventMatches(const TriggerConfig& trigger, const Value::Dict& payload, std::string_view any);

// A choice setting read once, as choiceMatches reads it for every event.
class PreparedChoice {
 public:
  PreparedChoice(const TriggerConfig& trigger, std::string_view key, std::string_view any);
  bool fits(const Value::Dict& payload) const;

 private:
  std::string key_;
  std::optional<std::string> wanted_;  // nothing: everything goes through
};

// The text under key in NFC, the form keys of prepared triggers are compared in (holdsText's
// equality is equality of the NFC forms); nothing when there is none.
std::optional<std::string> keyTextOf(const Value::Dict& values, std::string_view key);

// Whether a device's name answers to the wanted text: any device when the wanted text is empty
// or spaces, else every device whose name contains it, ignoring case.
bool deviceMatches(std::string_view device, std::string_view wanted);

// Whether a name fits a comma-separated wildcard pattern such as "*.dmg, *.pkg" (capitals
// don't matter). An empty or unusable pattern lets every name fit.
bool nameFits(std::string_view name, std::string_view pattern);

}  // namespace brindlet::Builtins
