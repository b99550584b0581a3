/*
 * Reads sd-bus messages by recursive descent over the message's own read cursor. readBusValue
 * peeks at the next type and picks a reader for it; arrays, structures and variants are entered,
 * read through readBusValue again, and exited. Each read moves the cursor, so values must be taken
 * in wire order and a container must be left before what follows it can be read. A failed read
 * comes back as a null value rather than an exception, and the accessors at the end answer nullopt
 * or null when the value holds another kind.
 */
#include "bus/bus_value.h"

#include <fcntl.h>

namespace brindlet {

namespace {

// Lives as long as the program, so operator[] can return a reference to it on a miss. Because a
// null value has no dictionary, a chained lookup such as value["a"]["b"] ends here too when "a" is
// absent.
const BusValue nullValue;

// The values up to the end of the current container; stops at one that can't be read.
BusValue::List readToEnd(sd_bus_message* message) {
  BusValue::List values;
  // Zero means there is more to read; both the end (positive) and an error (negative) finish the
  // loop.
  while (sd_bus_message_at_end(message, 0) == 0) {
    BusValue value = readBusValue(message);
    // A failed read may leave the cursor where it was, so going on could loop forever.
    if (value.isNull()) break;
    values.push_back(std::move(value));
  }
  return values;
}

template <class T>
BusValue readBasic(sd_bus_message* message, char type) {
  T raw{};
  if (sd_bus_message_read_basic(message, type, &raw) <= 0) return {};
  return {raw};
}

// sd-bus hands out a pointer into the message, which dies with it, so the text is copied into a
// string.
BusValue readText(sd_bus_message* message, char type) {
  const char* raw = nullptr;
  if (sd_bus_message_read_basic(message, type, &raw) <= 0 || raw == nullptr) return {};
  return {std::string(raw)};
}

// sd-bus writes through an untyped pointer as many bytes as the D-Bus type has, so T must have
// exactly that width; only then is it widened. A UINT16 of 65535 stays 65535, and an INT16 of -5
// stays -5.
template <class T>
BusValue readWhole(sd_bus_message* message, char type) {
  T raw{};
  if (sd_bus_message_read_basic(message, type, &raw) <= 0) return {};
  return {static_cast<std::int64_t>(raw)};
}

// `contents` is the element signature: "y" for a byte array, "{sv}" for a dictionary from text to
// variants, "s" for an array of strings. The first is copied in one block, the second becomes a
// Dict, and the rest a List.
BusValue readArray(sd_bus_message* message, const char* contents) {
  const std::string inner = contents != nullptr ? contents : "";
  if (inner == "y") {
    const void* data = nullptr;
    size_t size = 0;
    if (sd_bus_message_read_array(message, 'y', &data, &size) < 0) return {};
    return {BusValue::Bytes{std::string(static_cast<const char*>(data), size)}};
  }
  if (sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, inner.c_str()) <= 0) return {};
  BusValue result;
  if (inner.starts_with("{")) {
    BusValue::Dict dict;
    // Entering fails or returns 0 once no entry is left, which ends the loop.
    while (sd_bus_message_enter_container(message, SD_BUS_TYPE_DICT_ENTRY, nullptr) > 0) {
      BusValue key = readBusValue(message);
      // The value is read even if the key turns out to be unusable, because the entry can only be
      // exited once the cursor has passed both.
      BusValue entry = readBusValue(message);
      sd_bus_message_exit_container(message);
      if (auto text = key.text()) {
        dict.insert_or_assign(*text, std::move(entry));
      } else if (auto number = key.integer()) {
        // A whole-number key is stored as its decimal text, so 7 is found under "7". Keys that are
        // neither text nor whole numbers are dropped, and a repeated key keeps its last value.
        dict.insert_or_assign(std::to_string(*number), std::move(entry));
      }
    }
    result.value = std::move(dict);
  } else {
    result.value = readToEnd(message);
  }
  sd_bus_message_exit_container(message);
  return result;
}

}  // namespace

std::optional<bool> BusValue::boolean() const {
  if (auto b = std::get_if<bool>(&value)) return *b;
  return std::nullopt;
}

// Strict: a double isn't rounded to a whole number here, whereas number() does accept a whole
// number, giving 3.0 for 3.
std::optional<std::int64_t> BusValue::integer() const {
  if (auto n = std::get_if<std::int64_t>(&value)) return *n;
  return std::nullopt;
}

std::optional<double> BusValue::number() const {
  if (auto d = std::get_if<double>(&value)) return *d;
  if (auto n = std::get_if<std::int64_t>(&value)) return static_cast<double>(*n);
  return std::nullopt;
}

std::optional<std::string> BusValue::text() const {
  if (auto s = std::get_if<std::string>(&value)) return *s;
  if (auto b = std::get_if<Bytes>(&value)) return b->data;
  return std::nullopt;
}

const BusValue& BusValue::operator[](const std::string& key) const {
  if (const Dict* d = dict()) {
    if (auto found = d->find(key); found != d->end()) return found->second;
  }
  return nullValue;
}

BusValue readBusValue(sd_bus_message* message) {
  char type = 0;
  const char* contents = nullptr;
  if (sd_bus_message_peek_type(message, &type, &contents) <= 0) return {};
  switch (type) {
    case SD_BUS_TYPE_BOOLEAN: {
      // sd-bus stores a boolean as an int, so reading straight into a bool would write past it.
      int raw = 0;
      if (sd_bus_message_read_basic(message, type, &raw) <= 0) return {};
      return {raw != 0};
    }
    case SD_BUS_TYPE_BYTE: return readWhole<uint8_t>(message, type);
    case SD_BUS_TYPE_INT16: return readWhole<int16_t>(message, type);
    case SD_BUS_TYPE_UINT16: return readWhole<uint16_t>(message, type);
    case SD_BUS_TYPE_INT32: return readWhole<int32_t>(message, type);
    case SD_BUS_TYPE_UINT32: return readWhole<uint32_t>(message, type);
    case SD_BUS_TYPE_INT64: return readWhole<int64_t>(message, type);
    case SD_BUS_TYPE_UINT64: return readWhole<uint64_t>(message, type);
    case SD_BUS_TYPE_DOUBLE: return readBasic<double>(message, type);
    case SD_BUS_TYPE_STRING:
    case SD_BUS_TYPE_OBJECT_PATH:
    case SD_BUS_TYPE_SIGNATURE: return readText(message, type);
    case SD_BUS_TYPE_UNIX_FD: {
      int fd = -1;
      if (sd_bus_message_read_basic(message, type, &fd) <= 0) return {};
      // The message closes its own descriptor when it is freed, so the value needs a duplicate.
      // The duplicate gets a number of at least 3, clear of standard input, output and error, and
      // isn't inherited across exec.
      return {std::make_shared<UniqueFd>(fcntl(fd, F_DUPFD_CLOEXEC, 3))};
    }
    case SD_BUS_TYPE_VARIANT: {
      if (sd_bus_message_enter_container(message, type, contents) <= 0) return {};
      // The variant itself leaves no trace: one holding the string "on" reads the same as a plain
      // "on", and nested variants collapse likewise.
      BusValue inner = readBusValue(message);
      sd_bus_message_exit_container(message);
      return inner;
    }
    case SD_BUS_TYPE_ARRAY: return readArray(message, contents);
    case SD_BUS_TYPE_STRUCT: {
      if (sd_bus_message_enter_container(message, type, contents) <= 0) return {};
      // Fields keep their order and lose their grouping type: a structure (si) becomes a list of
      // two values.
      BusValue fields{readToEnd(message)};
      sd_bus_message_exit_container(message);
      return fields;
    }
    default:
      sd_bus_message_skip(message, nullptr);
      return {};
  }
}

BusValue::List readBusValues(sd_bus_message* message) { return readToEnd(message); }

}  // namespace brindlet
