/*
 * Ties each kind of device to its stored text and its noun through one table, and gives a choice
 * setting its list. Copies of a kind share one holder, so a lazy list is built once for them all.
 */
#include "catalogue/param_kind.h"

#include "base/enum_table.h"

namespace brindlet {

namespace {

struct DeviceKindNames {
  DeviceKind value;
  std::string_view raw;
  std::string_view noun;
};

constexpr EnumTable deviceKindNames{std::to_array<DeviceKindNames>({
    {DeviceKind::soundOutput, "soundOutput", "device"},
    {DeviceKind::wifiNetwork, "wifiNetwork", "network"},
    {DeviceKind::drive, "drive", "drive"},
    {DeviceKind::calendar, "calendar", "calendar"},
})};

const DeviceKindNames& namesOf(DeviceKind kind) { return deviceKindNames[kind]; }

}  // namespace

std::string_view rawValue(DeviceKind kind) { return namesOf(kind).raw; }

std::string_view noun(DeviceKind kind) { return namesOf(kind).noun; }

ParamKind ParamKind::choice(std::vector<Choice> choices) {
  return ParamKind(Case::choice, std::make_shared<const ChoiceList>(std::move(choices)));
}

ParamKind ParamKind::lazyChoice(std::function<std::vector<Choice>()> make) {
  return ParamKind(Case::choice, std::make_shared<const ChoiceList>(std::move(make)));
}

const std::vector<Choice>& ParamKind::choices() const {
  // Lets a kind without a list return a reference too.
  static const std::vector<Choice> none;
  return choices_ ? choices_->get() : none;
}

const std::vector<Choice>& ParamKind::ChoiceList::get() const {
  // The constructor for a ready list has already used up the flag, so its empty make_ is not
  // called. If make_ throws, the next call tries again.
  std::call_once(built_, [this] { list_ = make_(); });
  return list_;
}

std::optional<DeviceKind> deviceKindFromRaw(std::string_view raw) { return deviceKindNames.fromRaw(raw); }

}  // namespace brindlet
