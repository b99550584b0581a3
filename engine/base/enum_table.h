#pragma once
// Tables of facts about each value of an enumeration: its raw text (how files, settings and
// messages write it) and whatever else goes with it (a label, a factor). A table lists every
// value once, in the enumeration's order, so a value's row is found by its position; the
// compiler refuses a table that skips, repeats or reorders a value. Where the enumeration has a
// list of all its values, a `static_assert` on the table's size against it keeps the two in
// step when a value is added at the end.
//
//   struct UnitFacts { TimeUnit value; std::string_view raw; double seconds; };
//   constexpr EnumTable unitFacts{std::to_array<UnitFacts>({{TimeUnit::seconds, "seconds", 1}, ...})};
//   static_assert(unitFacts.size() == allTimeUnits.size());
#include <array>
#include <cassert>
#include <cstddef>
#include <optional>
#include <string_view>

namespace brindlet {

// The row of a table that knows nothing but the raw text.
template <class Enum>
struct RawText {
  Enum value;
  std::string_view raw;
};

template <class Row, std::size_t N>
class EnumTable {
 public:
  using Enum = decltype(Row::value);

  consteval explicit EnumTable(std::array<Row, N> rows) : rows_(rows) {
    for (std::size_t index = 0; index < N; ++index) {
      // Not a constant expression on purpose: a row out of its enumeration's order stops the build.
      if (static_cast<std::size_t>(rows_[index].value) != index) throw "an enumeration table lists its values out of order";
    }
  }

  constexpr std::size_t size() const { return N; }
  constexpr const Row& operator[](Enum value) const {
    assert(static_cast<std::size_t>(value) < N && "a value the table does not list");
    return rows_[static_cast<std::size_t>(value)];
  }
  constexpr std::string_view rawValue(Enum value) const { return (*this)[value].raw; }
  // The value written as `raw`, matched exactly; nothing for any other text.
  constexpr std::optional<Enum> fromRaw(std::string_view raw) const {
    for (const Row& row : rows_) {
      if (row.raw == raw) return row.value;
    }
    return std::nullopt;
  }

  constexpr auto begin() const { return rows_.begin(); }
  constexpr auto end() const { return rows_.end(); }

 private:
  std::array<Row, N> rows_;
};

}  // namespace brindlet
