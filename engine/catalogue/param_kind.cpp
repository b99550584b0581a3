#include "catalogue/param_kind.h"

namespace brindlet {

namespace {

struct DeviceKindNames {
  DeviceKind kind;
  std::string_view raw;
  std::string_view noun;
};

constexpr DeviceKindNames deviceKindNames[] = {
    {DeviceKind::soundOutput, "soundOutput", "device"},
    {DeviceKind::wifiNetwork, "wifiNetwork", "network"},
    {DeviceKind::drive, "drive", "drive"},
    {DeviceKind::calendar, "calendar", "calendar"},
};

const DeviceKindNames& namesOf(DeviceKind kind) { return deviceKindNames[static_cast<std::size_t>(kind)]; }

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
  static const std::vector<Choice> none;
  return choices_ ? choices_->get() : none;
}

const std::vector<Choice>& ParamKind::ChoiceList::get() const {
  std::call_once(built_, [this] { list_ = make_(); });
  return list_;
}

std::optional<DeviceKind> deviceKindFromRaw(std::string_view raw) {
  for (const auto& names : deviceKindNames) {
    if (names.raw == raw) return names.kind;
  }
  return std::nullopt;
}

}  // namespace brindlet
