#pragma once
// What a device setting's field offers: the devices present now, and the current value when it
// names none of them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet {

struct DeviceChoices {
  std::vector<std::string> available;  // the names of the devices present
  std::optional<std::string> other;    // the trimmed current value when it is not among them

  DeviceChoices() = default;
  DeviceChoices(std::vector<std::string> available, std::string_view current);

  // Whether some available name contains `other`, ignoring case in the person's locale.
  bool otherMatchesSomething() const;

  friend bool operator==(const DeviceChoices&, const DeviceChoices&) = default;
};

}  // namespace brindlet
