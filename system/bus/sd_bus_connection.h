#pragma once
// One D-Bus connection through sd-bus, driven by an asio event loop. The connection's socket
// is watched by a posix::stream_descriptor and its time-outs by a timer; sd-bus never blocks
// a thread. Every use of the sd_bus object happens on the connection's strand: members marked
// "on the strand" must be called there, the others may be called from anywhere.
//
// This is the Linux backend that the bus ports are built on (SessionBus for the program's own
// messages; the system-bus watchers build on it the same way): add matches, send messages and
// make method calls here, and read the messages into plain values on the strand before
// handing them to an owner.
#include <systemd/sd-bus.h>

#include <asio/any_io_executor.hpp>
#include <asio/strand.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bus/bus.h"

namespace brindlet {

class SdBusConnection : public std::enable_shared_from_this<SdBusConnection> {
 public:
  enum class Kind { session, system };
  using Strand = asio::strand<asio::any_io_executor>;
  using MatchId = std::uint64_t;
  // Reads a message on the strand; the message is valid only during the call.
  using MessageCallback = std::function<void(sd_bus_message* message)>;
  // A method call's reply, or the error's text when it failed (reply is then null).
  using ReplyCallback = std::function<void(sd_bus_message* reply, std::string error)>;
  using DoneCallback = std::function<void(std::string error)>;

  // Connects to the bus. Throws BrindletError with one sentence when it can't be reached.
  static std::shared_ptr<SdBusConnection> open(Kind kind, asio::any_io_executor executor);
  // Connects to the bus at a D-Bus address (such as the accessibility bus's). Throws
  // BrindletError with one sentence, naming `what`, when it can't be reached.
  static std::shared_ptr<SdBusConnection> openAddress(const std::string& address, std::string_view what,
                                                      asio::any_io_executor executor);
  // Takes over a connection that was opened (and may own names) already. Nothing it receives
  // is processed before the first wake(): its first user sets up what answers calls first.
  static std::shared_ptr<SdBusConnection> adopt(sd_bus* bus, asio::any_io_executor executor);

  ~SdBusConnection();
  SdBusConnection(const SdBusConnection&) = delete;
  SdBusConnection& operator=(const SdBusConnection&) = delete;

  const Strand& strand() const { return strand_; }

  // On the strand. The connection itself; after using it to queue messages, call wake().
  sd_bus* bus() const { return bus_; }
  // On the strand: processes what has arrived and watches the socket for what sd-bus waits for.
  void wake();

  // On the strand: calls onMessage on the strand for every message the match rule selects,
  // until removeMatch. The rule is installed without waiting for the bus's answer.
  MatchId addMatch(const std::string& rule, MessageCallback onMessage);
  void removeMatch(MatchId id);

  // From any thread: installs the match rule on the strand, calls onMessage there for every
  // message it selects, and removes it once the subscription is dropped; stopDelivery runs at
  // once when it is dropped, so that nothing already read is handed on.
  [[nodiscard]] BusSubscription subscribe(std::string rule, std::function<void()> stopDelivery,
                                          MessageCallback onMessage);

  // On the strand: sends a method call built on bus() and calls onReply on the strand once,
  // with the reply or an error (also when the connection closes first, or no reply came within
  // `timeout`; zero means sd-bus's default of 25 s).
  void call(sd_bus_message* methodCall, ReplyCallback onReply,
            std::chrono::microseconds timeout = std::chrono::microseconds::zero());

  // On the strand: calls done on the strand once everything queued so far has been written,
  // or with an error when the connection is gone.
  void whenFlushed(DoneCallback done);

  // Text for a match rule: `value` in single quotes. Nothing for a value holding "'", which
  // sd-bus can't read back in a rule: match more widely and compare the value in the reader.
  static std::optional<std::string> quotedMatchValue(std::string_view value);

 private:
  struct State;
  SdBusConnection(Strand strand, sd_bus* bus);
  // Adopts a connection just opened and processes what it has on the strand.
  static std::shared_ptr<SdBusConnection> started(sd_bus* bus, asio::any_io_executor executor);
  void watch();
  void watchSocket(int wait, bool& watched);
  void finishFlushes();
  void closeAfter(int error);

  Strand strand_;
  sd_bus* bus_;
  std::unique_ptr<State> state_;
};

}  // namespace brindlet
