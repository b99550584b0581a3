#pragma once
// How a setting is edited and what it holds.
#include <functional>
#include <memory>
#include <mutex>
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

  static ParamKind choice(std::vector<Choice> choices);
  // A list worked out the first time it is asked for, for lists that cost something to build
  // (sample dates in the person's own format), so that a catalogue is cheap to make.
  static ParamKind lazyChoice(std::function<std::vector<Choice>()> make);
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
  const std::vector<Choice>& choices() const;
  std::optional<DeviceKind> deviceKind() const {
    return case_ == Case::device ? std::optional(deviceKind_) : std::nullopt;
  }

  // Equal when the same case with equal payloads.
  friend bool operator==(const ParamKind& a, const ParamKind& b) {
    return a.case_ == b.case_ && a.choices() == b.choices() &&
           (a.case_ != Case::device || a.deviceKind_ == b.deviceKind_);
  }

 private:
  // Shared by the copies of one kind; built once, from whichever thread asks first.
  class ChoiceList {
   public:
    explicit ChoiceList(std::function<std::vector<Choice>()> make) : make_(std::move(make)) {}
    explicit ChoiceList(std::vector<Choice> list) : list_(std::move(list)) {
      std::call_once(built_, [] {});
    }
    const std::vector<Choice>& get() const;

   private:
    std::function<std::vector<Choice>()> make_;
    mutable std::once_flag built_;
    mutable std::vector<Choice> list_;
  };

  explicit ParamKind(Case c, std::shared_ptr<const ChoiceList> choices = nullptr,
                     DeviceKind device = DeviceKind::soundOutput)
      : case_(c), choices_(std::move(choices)), deviceKind_(device) {}

  Case case_;
  std::shared_ptr<const ChoiceList> choices_;
  DeviceKind deviceKind_;
};

}  // namespace brindlet
