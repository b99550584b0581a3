#pragma once
// Uuid: a 128-bit identifier. Written in the standard 8-4-4-4-12 form in upper case, read back
// in either letter case.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brindlet {

class Uuid {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  // The nil identifier (all zeros).
  Uuid() = default;
  explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

  // A new random (version 4) identifier from the system's random source.
  static Uuid random();
  // Exactly 36 characters: hexadecimal digits of either case in groups of 8-4-4-4-12 joined by
  // hyphens; anything else gives nothing.
  static std::optional<Uuid> parse(std::string_view text);

  // The 36-character form, upper case.
  std::string string() const;
  const Bytes& bytes() const { return bytes_; }
  // The version number held in the identifier (4 for random ones).
  int version() const { return bytes_[6] >> 4; }

  // Ordered by bytes, which is the order of their texts.
  friend auto operator<=>(const Uuid&, const Uuid&) = default;
  friend bool operator==(const Uuid&, const Uuid&) = default;

 private:
  Bytes bytes_{};
};

}  // namespace brindlet

template <>
struct std::hash<brindlet::Uuid> {
  std::size_t operator()(const brindlet::Uuid& id) const noexcept;
};
