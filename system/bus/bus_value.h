#pragma once
// A D-Bus value read into plain C++: what the system-service backends get from method replies,
// properties and signals. Whole numbers of every width become `integer`, object paths and
// signatures text, byte arrays `bytes`, dictionaries with text keys `dict`, other arrays and
// structures `list`; a variant is read as what it holds. File descriptors are duplicated and
// owned by the value.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/unique_fd.h"

namespace brindlet {

struct BusValue {
  using List = std::vector<BusValue>;
  using Dict = std::map<std::string, BusValue>;
  struct Bytes {
    std::string data;
    friend bool operator==(const Bytes&, const Bytes&) = default;
  };

  std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes, List, Dict,
               std::shared_ptr<UniqueFd>>
      value;

  bool isNull() const { return std::holds_alternative<std::monostate>(value); }
  std::optional<bool> boolean() const;
  std::optional<std::int64_t> integer() const;
  // A double, or a whole number as one.
  std::optional<double> number() const;
  // Text, an object path or a signature; for bytes their content.
  std::optional<std::string> text() const;
  const List* list() const { return std::get_if<List>(&value); }
  const Dict* dict() const { return std::get_if<Dict>(&value); }
  // A dictionary's entry; a null value when there is none.
  const BusValue& operator[](const std::string& key) const;
};

// Reads the message's next complete value; a null value at its end or when it can't be read.
BusValue readBusValue(sd_bus_message* message);
// Every remaining value of the message (a signal's or a reply's arguments).
BusValue::List readBusValues(sd_bus_message* message);

}  // namespace brindlet
