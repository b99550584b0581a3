#include "base/zone_rules.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "base/atomic_file.h"

namespace brindlet {

namespace {

constexpr std::string_view zoneFolder = "/usr/share/zoneinfo/";

// A relative path of plain names ("America/Argentina/Buenos_Aires"): no empty, "." or ".."
// part, nothing that could leave the zone folder.
bool isZoneId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  std::size_t start = 0;
  while (start <= id.size()) {
    std::size_t end = std::min(id.find('/', start), id.size());
    std::string_view part = id.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '_' || c == '-' || c == '+' || c == '.';
      if (!plain) return false;
    }
    start = end + 1;
  }
  return true;
}

// Big-endian fields, front to back.
class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

  bool has(std::size_t count) const { return bytes_.size() - at_ >= count; }
  std::string_view take(std::size_t count) {
    std::string_view taken = bytes_.substr(at_, count);
    at_ += count;
    return taken;
  }
  std::int64_t number(std::size_t width) {
    std::uint64_t value = 0;
    for (char c : take(width)) value = value << 8 | static_cast<unsigned char>(c);
    // Sign-extended from its own width.
    const unsigned unused = static_cast<unsigned>(64 - 8 * width);
    return static_cast<std::int64_t>(value << unused) >> unused;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

struct Counts {
  std::size_t utLocal, standardWall, leaps, transitions, types, designations;

  std::size_t blockSize(std::size_t timeWidth) const {
    return transitions * (timeWidth + 1) + types * 6 + designations + leaps * (timeWidth + 4) +
           standardWall + utLocal;
  }
};

// The header after the "TZif" magic and the version: fifteen unused bytes and six counts, none
// of them more than the bytes there are.
std::optional<Counts> readCounts(Bytes& in, std::size_t size) {
  if (!in.has(15 + 6 * 4)) return std::nullopt;
  in.take(15);
  std::size_t counts[6];
  for (std::size_t& count : counts) {
    count = static_cast<std::size_t>(in.number(4)) & 0xffff'ffffu;
    if (count > size) return std::nullopt;
  }
  return Counts{counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]};
}

}  // namespace

std::shared_ptr<const ZoneRules> ZoneRules::named(std::string_view id) {
  if (!isZoneId(id)) return nullptr;
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const ZoneRules>, std::less<>> read;
  std::lock_guard lock(mutex);
  if (auto known = read.find(id); known != read.end()) return known->second;
  const std::optional<std::string> bytes = AtomicFile::read(std::string(zoneFolder) + std::string(id));
  std::shared_ptr<const ZoneRules> rules = bytes ? fromBytes(*bytes) : nullptr;
  // Only zones that exist are kept: a zone installed later is found on a later call.
  if (rules) read.emplace(std::string(id), rules);
  return rules;
}

std::shared_ptr<const ZoneRules> ZoneRules::fromBytes(std::string_view bytes) {
  Bytes in(bytes);
  if (!in.has(5) || in.take(4) != "TZif") return nullptr;
  const char version = in.take(1).front();
  std::optional<Counts> counts = readCounts(in, bytes.size());
  std::size_t timeWidth = 4;
  // From version 2 on, the same data follows again with 64-bit times.
  if (counts && version != '\0') {
    if (!in.has(counts->blockSize(4) + 5)) return nullptr;
    in.take(counts->blockSize(4));
    if (in.take(4) != "TZif") return nullptr;
    in.take(1);
    counts = readCounts(in, bytes.size());
    timeWidth = 8;
  }
  if (!counts || counts->types == 0 || counts->types > 256 || !in.has(counts->blockSize(timeWidth))) {
    return nullptr;
  }

  auto rules = std::make_shared<ZoneRules>();
  rules->transitions_.reserve(counts->transitions);
  for (std::size_t i = 0; i < counts->transitions; ++i) {
    const std::int64_t at = in.number(timeWidth);
    if (!rules->transitions_.empty() && at <= rules->transitions_.back()) return nullptr;
    rules->transitions_.push_back(at);
  }
  for (char type : in.take(counts->transitions)) {
    if (static_cast<unsigned char>(type) >= counts->types) return nullptr;
    rules->typeAfter_.push_back(static_cast<std::uint8_t>(type));
  }
  for (std::size_t i = 0; i < counts->types; ++i) {
    const std::int64_t offset = in.number(4);
    in.take(2);  // daylight flag and designation: the offset is all the clock needs
    if (offset == INT32_MIN) return nullptr;
    rules->typeOffsets_.push_back(static_cast<std::int32_t>(offset));
  }
  return rules;
}

std::chrono::seconds ZoneRules::offsetAt(std::int64_t unixSeconds) const {
  const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), unixSeconds);
  if (after == transitions_.begin()) return std::chrono::seconds{typeOffsets_.front()};
  const std::size_t last = static_cast<std::size_t>(after - transitions_.begin()) - 1;
  return std::chrono::seconds{typeOffsets_[typeAfter_[last]]};
}

}  // namespace brindlet
