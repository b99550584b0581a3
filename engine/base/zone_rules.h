#pragma once
// One zone's offsets from UTC as the system's time-zone data records them: the compiled zone
// files under /usr/share/zoneinfo (TZif). Before a file's first transition its first type is in
// force, after the last one the last; the files list transitions up to 2037.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet {

class ZoneRules {
 public:
  // The zone with that id ("Europe/Berlin"), read once per process and shared; nothing when the
  // id is not a plain name inside the zone folder or its file is not zone data.
  static std::shared_ptr<const ZoneRules> named(std::string_view id);
  // The zone data in a zone file's bytes, or nothing when they are not zone data.
  static std::shared_ptr<const ZoneRules> fromBytes(std::string_view bytes);

  // The difference from UTC (positive east of Greenwich) at that many seconds since 1970.
  std::chrono::seconds offsetAt(std::int64_t unixSeconds) const;

 private:
  std::vector<std::int64_t> transitions_;  // ascending seconds since 1970
  std::vector<std::uint8_t> typeAfter_;    // the type in force from each transition on
  std::vector<std::int32_t> typeOffsets_;  // seconds from UTC of each type; type 0 comes first
};

}  // namespace brindlet
