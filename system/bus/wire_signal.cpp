#include "bus/wire_signal.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/unique_fd.h"
#include "bus/bus.h"

namespace brindlet::WireSignal {

namespace {

using Clock = std::chrono::steady_clock;

// The message types and the header fields this writes.
constexpr std::uint8_t methodCall = 1;
constexpr std::uint8_t methodReturn = 2;
constexpr std::uint8_t signalType = 4;
constexpr std::uint8_t pathField = 1;
constexpr std::uint8_t interfaceField = 2;
constexpr std::uint8_t memberField = 3;
constexpr std::uint8_t destinationField = 6;
constexpr std::uint8_t signatureField = 8;

constexpr std::string_view busName = "org.freedesktop.DBus";
constexpr std::string_view busPath = "/org/freedesktop/DBus";

// The bus's marshalling, little-endian, each value aligned from the start of what is written.
class Marshal {
 public:
  void align(std::size_t to) {
    while (bytes_.size() % to != 0) bytes_.push_back('\0');
  }
  void byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void u32(std::uint32_t value) {
    align(4);
    for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(value >> shift));
  }
  void patchU32(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  }
  void text(std::string_view value) {
    u32(static_cast<std::uint32_t>(value.size()));
    bytes_.append(value);
    bytes_.push_back('\0');
  }
  void signature(std::string_view value) {
    byte(static_cast<std::uint8_t>(value.size()));
    bytes_.append(value);
    bytes_.push_back('\0');
  }
  // A header field: a struct of its code and a variant of the value ('o', 's' or 'g').
  void field(std::uint8_t code, char type, std::string_view value) {
    align(8);
    byte(code);
    signature(std::string_view(&type, 1));
    if (type == 'g') {
      signature(value);
    } else {
      text(value);
    }
  }
  std::size_t size() const { return bytes_.size(); }
  std::string take() { return std::move(bytes_); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

struct Field {
  std::uint8_t code;
  char type;
  std::string_view value;
};

std::string message(std::uint8_t type, std::uint32_t serial, std::initializer_list<Field> fields,
                    const std::string& body) {
  Marshal header;
  header.byte('l');
  header.byte(type);
  header.byte(0);  // no flags
  header.byte(1);  // the protocol's version
  header.u32(static_cast<std::uint32_t>(body.size()));
  header.u32(serial);
  const std::size_t lengthAt = header.size();
  header.u32(0);
  header.align(8);
  const std::size_t start = header.size();
  for (const Field& field : fields) header.field(field.code, field.type, field.value);
  header.patchU32(lengthAt, static_cast<std::uint32_t>(header.size() - start));
  header.align(8);
  return header.take() + body;
}

std::string hello(std::uint32_t serial) {
  return message(methodCall, serial,
                 {{pathField, 'o', busPath}, {interfaceField, 's', busName}, {memberField, 's', "Hello"},
                  {destinationField, 's', busName}},
                 {});
}

// An address's value, where %XX stands for that byte.
std::string addressValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      const std::string hex(value.substr(i + 1, 2));
      char* end = nullptr;
      const long byte = std::strtol(hex.c_str(), &end, 16);
      if (hex.size() == 2 && end == hex.c_str() + 2) {
        out.push_back(static_cast<char>(byte));
        i += 2;
        continue;
      }
    }
    out.push_back(value[i]);
  }
  return out;
}

std::string hexOf(std::string_view text) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    out.push_back(digits[(static_cast<unsigned char>(c) >> 4) & 0xF]);
    out.push_back(digits[static_cast<unsigned char>(c) & 0xF]);
  }
  return out;
}

// Waits on the socket no later than the deadline.
bool limitTo(int socket, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
  if (left.count() <= 0) return false;
  timeval limit{.tv_sec = static_cast<time_t>(left.count() / 1000000),
                .tv_usec = static_cast<suseconds_t>(left.count() % 1000000)};
  return ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 &&
         ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
}

bool sendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Reads until `enough` says the bytes so far will do; false at the end, an error or the limit.
template <typename Enough>
bool receiveUntil(int socket, std::string& bytes, Enough enough) {
  char buffer[512];
  while (!enough(bytes)) {
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace

std::optional<std::string> socketOf(std::string_view address) {
  while (!address.empty()) {
    const std::size_t end = address.find(';');
    std::string_view one = address.substr(0, end);
    address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
    if (!one.starts_with("unix:")) continue;
    one.remove_prefix(5);
    while (!one.empty()) {
      const std::size_t comma = one.find(',');
      const std::string_view pair = one.substr(0, comma);
      one = comma == std::string_view::npos ? std::string_view() : one.substr(comma + 1);
      if (pair.starts_with("path=")) return addressValue(pair.substr(5));
      if (pair.starts_with("abstract=")) return std::string(1, '\0') + addressValue(pair.substr(9));
    }
  }
  return std::nullopt;
}

std::string postedSignal(std::uint32_t serial, std::string_view name, std::string_view object) {
  Marshal body;
  body.text(name);
  body.text(object);
  return message(signalType, serial,
                 {{pathField, 'o', Bus::objectPath},
                  {interfaceField, 's', Bus::interfaceName},
                  {memberField, 's', Bus::signalName},
                  {signatureField, 'g', "ss"}},
                 body.bytes());
}

Outcome post(std::string_view name, std::string_view object, Clock::time_point deadline) {
  std::optional<std::string> path;
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    path = socketOf(address);
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    path = std::string(runtime) + "/bus";
  }
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  if (!path || path->empty() || path->size() >= sizeof where.sun_path) return Outcome::unreachable;
  std::memcpy(where.sun_path, path->data(), path->size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path->size() + ((*path)[0] == '\0' ? 0 : 1));

  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.isOpen() || !limitTo(socket.get(), deadline)) return Outcome::unreachable;
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&where), length) != 0) return Outcome::unreachable;

  // EXTERNAL: the bus knows us by the socket's credentials; we name our user id in hex.
  const std::string auth = std::string(1, '\0') + "AUTH EXTERNAL " + hexOf(std::to_string(::geteuid())) + "\r\n";
  std::string answer;
  if (!sendAll(socket.get(), auth) ||
      !receiveUntil(socket.get(), answer, [](const std::string& bytes) { return bytes.find("\r\n") != std::string::npos; }) ||
      !answer.starts_with("OK ")) {
    return Outcome::unreachable;
  }
  // Hello first, as every client must, then the signal; the answer to Hello says the bus took us.
  const std::string messages = "BEGIN\r\n" + hello(1) + postedSignal(2, name, object);
  if (!sendAll(socket.get(), messages)) return Outcome::unsure;
  std::string reply;
  if (!receiveUntil(socket.get(), reply, [](const std::string& bytes) { return bytes.size() >= 2; })) {
    return Outcome::unsure;
  }
  return static_cast<std::uint8_t>(reply[1]) == methodReturn ? Outcome::posted : Outcome::unsure;
}

}  // namespace brindlet::WireSignal
