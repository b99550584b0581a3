#pragma once
// How a setting is edited and what it holds.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/choice.h"

namespace brindlet {

// The kinds of device a device setting names.
enum class DeviceKind { soundOutput, wifiNetwork, drive, calendar };

std::string_view rawValue(DeviceKind kind);
std::optional<DeviceKind> deviceKindFromRaw(std::string_view raw);
// The word the editor and the agent texts use for a device of this kind.
std::string_view noun(DeviceKind kind);

class ParamKind {
 public:
  enum class Case {
    choice,
    device,
    text,
    multiline,
    code,
    number,
    boolean,
    app,
    file,
    time,
    weekdays,
    hotkey,
    macro,
    coordinates,
    variableName,
    paymentAccount
  };

  static ParamKind choice(std::vector<Choice> choices) { return ParamKind(Case::choice, std::move(choices)); }
  static ParamKind device(DeviceKind kind) { return ParamKind(Case::device, {}, kind); }
  static ParamKind text() { return ParamKind(Case::text); }
  static ParamKind multiline() { return ParamKind(Case::multiline); }
  static ParamKind code() { return ParamKind(Case::code); }
  static ParamKind number() { return ParamKind(Case::number); }
  static ParamKind boolean() { return ParamKind(Case::boolean); }
  static ParamKind app() { return ParamKind(Case::app); }
  static ParamKind file() { return ParamKind(Case::file); }
  static ParamKind time() { return ParamKind(Case::time); }
  static ParamKind weekdays() { return ParamKind(Case::weekdays); }
  static ParamKind hotkey() { return ParamKind(Case::hotkey); }
  static ParamKind macro() { return ParamKind(Case::macro); }
  static ParamKind coordinates() { return ParamKind(Case::coordinates); }
  static ParamKind variableName() { return ParamKind(Case::variableName); }
  static ParamKind paymentAccount() { return ParamKind(Case::paymentAccount); }

  Case kindCase() const { return case_; }
  // The payloads: the choices of a `choice` kind (empty for every other case) and the device
  // kind of a `device` kind (nothing for every other case).
  const std::vector<Choice>& choices() const { return choices_; }
  std::optional<DeviceKind> deviceKind() const {
    return case_ == Case::device ? std::optional(deviceKind_) : std::nullopt;
  }

  // Equal when the same case with equal payloads.
  friend bool operator==(const ParamKind& a, const ParamKind& b) {
    return a.case_ == b.case_ && a.choices_ == b.choices_ &&
           (a.case_ != Case::device || a.deviceKind_ == b.deviceKind_);
  }

 private:
  explicit ParamKind(Case c, std::vector<Choice> choices = {}, DeviceKind device = DeviceKind::soundOutput)
      : case_(c), choices_(std::move(choices)), deviceKind_(device) {}

  Case case_;
  std::vector<Choice> choices_;
  DeviceKind deviceKind_;
};

}  // namespace brindlet
