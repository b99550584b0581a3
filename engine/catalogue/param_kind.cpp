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

std::optional<DeviceKind> deviceKindFromRaw(std::string_view raw) {
  for (const auto& names : deviceKindNames) {
    if (names.raw == raw) return names.kind;
  }
  return std::nullopt;
}

}  // namespace brindlet
