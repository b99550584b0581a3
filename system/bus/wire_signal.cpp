#include "bus/wire_signal.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <algorithm>

#include "base/unique_fd.h"
#include "bus/bus.h"

namespace brindlet::WireSignal {

namespace {

using Clock = std::chrono::steady_clock;

// The message types and the header fields this writes.
constexpr std::uint8_t methodCall = 1;
constexpr std::uint8_t methodReturn = 2;
constexpr std::uint8_t errorType = 3;
constexpr std::uint8_t signalType = 4;
constexpr std::uint8_t pathField = 1;
constexpr std::uint8_t interfaceField = 2;
constexpr std::uint8_t memberField = 3;
constexpr std::uint8_t replySerialField = 5;
constexpr std::uint8_t destinationField = 6;
constexpr std::uint8_t senderField = 7;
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

// A call of one of the bus's own methods, with one text or none.
std::string busCall(std::uint32_t serial, std::string_view member, std::optional<std::string_view> text = {}) {
  if (!text) {
    return message(methodCall, serial,
                   {{pathField, 'o', busPath}, {interfaceField, 's', busName}, {memberField, 's', member},
                    {destinationField, 's', busName}},
                   {});
  }
  Marshal body;
  body.text(*text);
  return message(methodCall, serial,
                 {{pathField, 'o', busPath}, {interfaceField, 's', busName}, {memberField, 's', member},
                  {destinationField, 's', busName}, {signatureField, 'g', "s"}},
                 body.bytes());
}

std::string hello(std::uint32_t serial) { return busCall(serial, "Hello"); }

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


// The session bus's socket, connected and authenticated; closed when it can't be reached.
UniqueFd authenticated(Clock::time_point deadline) {
  std::optional<std::string> path;
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    path = socketOf(address);
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    path = std::string(runtime) + "/bus";
  }
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  if (!path || path->empty() || path->size() >= sizeof where.sun_path) return UniqueFd();
  std::memcpy(where.sun_path, path->data(), path->size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path->size() + ((*path)[0] == '\0' ? 0 : 1));

  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.isOpen() || !limitTo(socket.get(), deadline)) return UniqueFd();
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&where), length) != 0) return UniqueFd();

  // EXTERNAL: the bus knows us by the socket's credentials; we name our user id in hex.
  const std::string auth = std::string(1, '\0') + "AUTH EXTERNAL " + hexOf(std::to_string(::geteuid())) + "\r\n";
  std::string answer;
  if (!sendAll(socket.get(), auth) ||
      !receiveUntil(socket.get(), answer, [](const std::string& bytes) { return bytes.find("\r\n") != std::string::npos; }) ||
      !answer.starts_with("OK ")) {
    return UniqueFd();
  }
  return socket;
}

// What a question's exchange reads of a message that came.
struct Received {
  std::uint8_t type = 0;
  std::uint32_t replySerial = 0;  // 0: none
  std::string sender;
  std::string interface;
  std::string member;
  std::string signature;
  std::vector<std::string> texts;  // the body's texts, when it holds only texts
  std::optional<bool> flag;        // the body's boolean, when it is one
};

// Reads the values of one message in either byte order, each aligned from the message's start;
// every read past its end fails.
class Unmarshal {
 public:
  Unmarshal(std::string_view bytes, bool little) : bytes_(bytes), little_(little) {}
  bool align(std::size_t to) {
    at_ = (at_ + to - 1) / to * to;
    return at_ <= bytes_.size();
  }
  std::optional<std::uint8_t> byte() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  std::optional<std::uint32_t> u32() {
    if (!align(4) || bytes_.size() - at_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto part = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + static_cast<std::size_t>(i)]));
      value |= part << (little_ ? 8 * i : 8 * (3 - i));
    }
    at_ += 4;
    return value;
  }
  // A text of `length` bytes and its closing NUL.
  std::optional<std::string> characters(std::size_t length) {
    if (bytes_.size() - at_ < length + 1 || bytes_[at_ + length] != '\0') return std::nullopt;
    std::string text(bytes_.substr(at_, length));
    at_ += length + 1;
    return text;
  }
  std::optional<std::string> text() {
    const std::optional<std::uint32_t> length = u32();
    return length ? characters(*length) : std::nullopt;
  }
  std::optional<std::string> signature() {
    const std::optional<std::uint8_t> length = byte();
    return length ? characters(*length) : std::nullopt;
  }
  std::size_t at() const { return at_; }
  void moveTo(std::size_t at) { at_ = at; }

 private:
  std::string_view bytes_;
  bool little_;
  std::size_t at_ = 0;
};

// The header fields a question needs, read from the field array that ends at `end`.
bool readFields(Unmarshal& in, std::size_t end, Received& message) {
  while (in.at() < end) {
    if (!in.align(8)) return false;
    const std::optional<std::uint8_t> code = in.byte();
    const std::optional<std::string> type = in.signature();
    if (!code || !type || type->size() != 1) return false;
    std::optional<std::string> value;
    if ((*type)[0] == 'u') {
      const std::optional<std::uint32_t> number = in.u32();
      if (!number) return false;
      if (*code == replySerialField) message.replySerial = *number;
      continue;
    }
    if ((*type)[0] == 'g') {
      value = in.signature();
    } else if ((*type)[0] == 's' || (*type)[0] == 'o') {
      value = in.text();
    }
    if (!value) return false;
    if (*code == senderField) message.sender = std::move(*value);
    if (*code == interfaceField) message.interface = std::move(*value);
    if (*code == memberField) message.member = std::move(*value);
    if (*code == signatureField) message.signature = std::move(*value);
  }
  return in.at() == end;
}

// The largest message the bus passes on.
constexpr std::size_t largestMessage = 128u << 20;

// Reads the next whole message into `message`, keeping what came after it in `bytes`: false at
// the end, an error, the socket's limit, or a message this can't read.
bool receiveMessage(int socket, std::string& bytes, Received& message) {
  std::size_t whole = 0;
  bool little = true;
  const auto complete = [&](const std::string& got) {
    if (got.size() < 16) return false;
    little = got[0] == 'l';
    Unmarshal fixed(std::string_view(got).substr(0, 16), little);
    fixed.moveTo(4);
    const std::uint32_t body = *fixed.u32();
    fixed.moveTo(12);
    const std::uint32_t fields = *fixed.u32();
    whole = (16 + std::size_t{fields} + 7) / 8 * 8 + body;
    return whole > largestMessage || got.size() >= whole;
  };
  if (!receiveUntil(socket, bytes, complete) || whole > largestMessage) return false;
  const std::string one = bytes.substr(0, whole);
  bytes.erase(0, whole);
  Unmarshal in(one, little);
  message = Received();
  message.type = static_cast<std::uint8_t>(one[1]);
  in.moveTo(12);
  const std::uint32_t fields = *in.u32();
  if (!readFields(in, 16 + std::size_t{fields}, message) || !in.align(8)) return false;
  if (message.signature == "b") {
    const std::optional<std::uint32_t> value = in.u32();
    if (value) message.flag = *value != 0;
  } else if (message.signature.find_first_not_of('s') == std::string::npos) {
    for (std::size_t i = 0; i < message.signature.size(); ++i) {
      std::optional<std::string> text = in.text();
      if (!text) return false;
      message.texts.push_back(std::move(*text));
    }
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
  const UniqueFd socket = authenticated(deadline);
  if (!socket.isOpen()) return Outcome::unreachable;
  // Hello first, as every client must, then the signal; the answer to Hello says the bus took us.
  const std::string messages = "BEGIN\r\n" + hello(1) + postedSignal(2, name, object);
  if (!sendAll(socket.get(), messages)) return Outcome::unsure;
  std::string reply;
  if (!receiveUntil(socket.get(), reply, [](const std::string& bytes) { return bytes.size() >= 2; })) {
    return Outcome::unsure;
  }
  return static_cast<std::uint8_t>(reply[1]) == methodReturn ? Outcome::posted : Outcome::unsure;
}

Asked ask(std::string_view owner, std::string_view name, std::string_view object, std::string_view answerName,
          const std::function<bool(std::string_view)>& wanted, Clock::time_point deadline) {
  // Reaching the bus and asking whether the application runs take at most what a bus library
  // gives a call; the answer may take until the deadline.
  const UniqueFd socket = authenticated(std::min(deadline, Clock::now() + std::chrono::seconds(25)));
  if (!socket.isOpen()) return {Asked::Kind::unreachable};
  std::string bytes;
  Received message;
  const auto replyTo = [&](std::uint32_t serial) -> const Received* {
    while (receiveMessage(socket.get(), bytes, message)) {
      if ((message.type == methodReturn || message.type == errorType) && message.replySerial == serial) return &message;
    }
    return nullptr;
  };
  // The owner's leaving is watched before the bus says whether it owns the name, so a leaving
  // after that answer is heard; a name with a quote can't be matched, nor owned.
  if (owner.find('\'') != std::string_view::npos) return {Asked::Kind::nobody};
  const std::string ownerRule = "type='signal',sender='" + std::string(busName) + "',path='" + std::string(busPath) +
                                "',interface='" + std::string(busName) + "',member='NameOwnerChanged',arg0='" +
                                std::string(owner) + "'";
  if (!sendAll(socket.get(), "BEGIN\r\n" + hello(1) + busCall(2, "AddMatch", ownerRule) +
                                 busCall(3, "NameHasOwner", owner))) {
    return {Asked::Kind::unreachable};
  }
  const Received* watching = replyTo(2);
  if (watching == nullptr || watching->type != methodReturn) return {Asked::Kind::unreachable};
  const Received* owned = replyTo(3);
  if (owned == nullptr || owned->type != methodReturn || !owned->flag) return {Asked::Kind::unreachable};
  if (!*owned->flag) return {Asked::Kind::nobody};

  // The bus takes a connection's messages in order: the rule is in place before the question
  // goes out, so an answer that comes back at once is heard.
  std::string rule = "type='signal',path='" + std::string(Bus::objectPath) + "',interface='" +
                     std::string(Bus::interfaceName) + "',member='" + std::string(Bus::signalName) + "'";
  if (answerName.find('\'') == std::string_view::npos) rule += ",arg0='" + std::string(answerName) + "'";
  if (!limitTo(socket.get(), deadline) ||
      !sendAll(socket.get(), busCall(4, "AddMatch", rule) + postedSignal(5, name, object))) {
    return {Asked::Kind::unsure};
  }
  while (true) {
    // The socket's limit counts from each read: what is left until the deadline, set afresh.
    if (!limitTo(socket.get(), deadline)) return {Asked::Kind::late};
    errno = 0;
    if (!receiveMessage(socket.get(), bytes, message)) {
      return {errno == EAGAIN || errno == EWOULDBLOCK ? Asked::Kind::late : Asked::Kind::unsure};
    }
    if (message.type == errorType && message.replySerial == 4) return {Asked::Kind::unsure};
    if (message.type != signalType) continue;
    // The name changed hands: whoever had the question has gone.
    if (message.sender == busName && message.interface == busName && message.member == "NameOwnerChanged" &&
        message.texts.size() == 3 && message.texts[0] == owner && !message.texts[1].empty()) {
      return {Asked::Kind::left};
    }
    if (message.interface == Bus::interfaceName && message.member == Bus::signalName &&
        message.texts.size() == 2 && message.texts[0] == answerName && wanted(message.texts[1])) {
      return {Asked::Kind::answered, std::move(message.texts[1])};
    }
  }
}

}  // namespace brindlet::WireSignal
