/*
 * Drives sd-bus from an asio strand. wake() lets sd-bus process until nothing is left, settles
 * waiting flushes, then watch() arms the socket waits and the timer that sd-bus asks for, and
 * their handlers call wake() again. Operations that queue messages here end in wake() too, so that
 * the output is written and the waits match the new state. A negative result from processing leads
 * to closeAfter(), whose recorded reason turns later wakes into no-ops and answers later calls and
 * flushes at once. Handlers hold weak pointers, so a pending wait doesn't keep the connection
 * alive.
 */
#include "bus/sd_bus_connection.h"

#include <poll.h>

#include <asio/post.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "base/brindlet_error.h"
#include "bus/errno_reason.h"

namespace brindlet {

namespace {

// `userdata` is the callback that addMatch put on the heap. Returning 0 tells sd-bus the message
// isn't used up, so other matches for it still run.
int deliverMatch(sd_bus_message* message, void* userdata, sd_bus_error*) {
  try {
    (*static_cast<SdBusConnection::MessageCallback*>(userdata))(message);
  } catch (...) {
    // A reader's fault must not unwind through sd-bus; the message is dropped.
  }
  return 0;
}

// A method call waiting for its reply; freed by sd-bus with its slot.
struct PendingCall {
  SdBusConnection::ReplyCallback onReply;
  bool answered = false;

  void answer(sd_bus_message* reply, std::string error) {
    // Set before the callback runs, so that releasePendingCall doesn't answer a second time even
    // if the callback throws.
    answered = true;
    try {
      onReply(reply, std::move(error));
    } catch (...) {
    }
  }
};

int deliverReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
  auto* pending = static_cast<PendingCall*>(userdata);
  // A time-out also arrives here, as an error reply that sd-bus makes itself. The error's message
  // is optional, so its name stands in for it.
  if (const sd_bus_error* error = sd_bus_message_get_error(reply)) {
    pending->answer(nullptr, error->message != nullptr ? error->message : error->name);
  } else {
    pending->answer(reply, {});
  }
  return 0;
}

// Runs when sd-bus destroys the call's slot, after a reply or without one. In the second case the
// caller is answered here, which keeps the promise that onReply is called once.
void releasePendingCall(void* userdata) {
  std::unique_ptr<PendingCall> pending(static_cast<PendingCall*>(userdata));
  if (!pending->answered) pending->answer(nullptr, "The bus connection closed");
}

}  // namespace

struct SdBusConnection::State {
  State(const Strand& strand, int fd) : socket(strand, fd), timer(strand) {}

  struct Match {
    sd_bus_slot* slot = nullptr;
    // On the heap because sd-bus keeps its raw address as userdata: moving the Match into the map
    // must not move the callback.
    std::unique_ptr<MessageCallback> callback;
  };

  asio::posix::stream_descriptor socket;
  asio::steady_timer timer;
  // Whether a wait is pending in each direction, so that repeated wakes don't pile up waits on the
  // socket.
  bool readWatched = false;
  bool writeWatched = false;
  std::uint64_t timerDeadline = UINT64_MAX;  // sd-bus's monotonic microseconds; none
  std::map<MatchId, Match> matches;
  MatchId nextMatch = 1;
  std::vector<DoneCallback> flushWaiters;
  std::string closedBecause;  // empty while the connection is open
};

std::shared_ptr<SdBusConnection> SdBusConnection::open(Kind kind, asio::any_io_executor executor) {
  sd_bus* bus = nullptr;
  const int opened = kind == Kind::session ? sd_bus_open_user(&bus) : sd_bus_open_system(&bus);
  if (opened < 0) {
    throw BrindletError::message(std::string("Couldn't connect to the ") +
                                 (kind == Kind::session ? "session" : "system") + " bus (" +
                                 errnoReason(opened) + ")");
  }
  return started(bus, std::move(executor));
}

std::shared_ptr<SdBusConnection> SdBusConnection::openAddress(const std::string& address, std::string_view what,
                                                              asio::any_io_executor executor) {
  sd_bus* bus = nullptr;
  int opened = sd_bus_new(&bus);
  // Each step runs only if the one before succeeded, and `opened` keeps the first failure. Being a
  // bus client must be set before the start, since it makes sd-bus register with the bus as it
  // connects.
  if (opened >= 0) opened = sd_bus_set_address(bus, address.c_str());
  if (opened >= 0) opened = sd_bus_set_bus_client(bus, 1);
  if (opened >= 0) opened = sd_bus_start(bus);
  if (opened < 0) {
    // When sd_bus_new itself failed there is no object to release.
    if (bus != nullptr) sd_bus_close_unref(bus);
    throw BrindletError::message("Couldn't connect to the " + std::string(what) + " (" + errnoReason(opened) + ")");
  }
  return started(bus, std::move(executor));
}

std::shared_ptr<SdBusConnection> SdBusConnection::started(sd_bus* bus, asio::any_io_executor executor) {
  auto connection = adopt(bus, std::move(executor));
  // Posted rather than called, because the opener may be on another thread and sd-bus must be used
  // on the strand.
  asio::post(connection->strand_, [weak = connection->weak_from_this()] {
    if (auto self = weak.lock()) self->wake();
  });
  return connection;
}

std::shared_ptr<SdBusConnection> SdBusConnection::adopt(sd_bus* bus, asio::any_io_executor executor) {
  return std::shared_ptr<SdBusConnection>(new SdBusConnection(asio::make_strand(std::move(executor)), bus));
}

// The State is built from strand_, which is declared first and so is already initialised. The
// descriptor it wraps is borrowed from sd-bus.
SdBusConnection::SdBusConnection(Strand strand, sd_bus* bus)
    : strand_(std::move(strand)),
      bus_(bus),
      state_(std::make_unique<State>(strand_, sd_bus_get_fd(bus))) {}

SdBusConnection::~SdBusConnection() {
  // sd-bus owns the socket: asio lets go of it first.
  std::error_code ignored;
  state_->timer.cancel();
  state_->socket.cancel(ignored);
  // Gives the descriptor up without closing it; otherwise asio and sd-bus would both close it.
  state_->socket.release();
  // The slots go before their callbacks, because each slot points at its callback.
  for (auto& [id, match] : state_->matches) sd_bus_slot_unref(match.slot);
  state_->matches.clear();
  for (auto& done : state_->flushWaiters) done("The bus connection closed");
  // Freeing the bus also frees the slots of calls still waiting, and releasePendingCall then
  // answers them with an error.
  sd_bus_close_unref(bus_);
}

void SdBusConnection::wake() {
  if (!state_->closedBecause.empty()) return;
  for (;;) {
    // One call does one step of work: a positive result means there may be more, 0 that sd-bus has
    // nothing left to do for now.
    const int processed = sd_bus_process(bus_, nullptr);
    if (processed < 0) return closeAfter(processed);
    if (processed == 0) break;
  }
  // Comes after processing, which is what writes out the queue.
  finishFlushes();
  watch();
}

void SdBusConnection::watch() {
  const int events = sd_bus_get_events(bus_);
  if (events < 0) return closeAfter(events);
  if (events & POLLIN) watchSocket(asio::posix::stream_descriptor::wait_read, state_->readWatched);
  if (events & POLLOUT) watchSocket(asio::posix::stream_descriptor::wait_write, state_->writeWatched);
  const auto weak = weak_from_this();
  std::uint64_t deadline = UINT64_MAX;
  if (sd_bus_get_timeout(bus_, &deadline) < 0) deadline = UINT64_MAX;
  // The timer is already armed for this moment, so restarting it on each wake is avoided.
  if (deadline == state_->timerDeadline) return;
  state_->timerDeadline = deadline;
  if (deadline == UINT64_MAX) {
    state_->timer.cancel();
    return;
  }
  // sd-bus counts on CLOCK_MONOTONIC, which is steady_clock's clock.
  state_->timer.expires_at(std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline)));
  // Setting a new expiry or cancelling ends the earlier wait with an error, and its handler then
  // does nothing.
  state_->timer.async_wait([weak](std::error_code error) {
    auto self = weak.lock();
    if (!self || error) return;
    // The timer is spent, so the stored deadline is cleared; otherwise watch() would take an
    // unchanged deadline for one still armed and return early.
    self->state_->timerDeadline = UINT64_MAX;
    self->wake();
  });
}

void SdBusConnection::watchSocket(int wait, bool& watched) {
  if (watched) return;
  watched = true;
  const auto type = static_cast<asio::posix::stream_descriptor::wait_type>(wait);
  // `watched` refers to a field of the State, so the handler may touch it only once the lock has
  // shown that the connection still exists.
  state_->socket.async_wait(type, [weak = weak_from_this(), &watched](std::error_code error) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before wake(), which reaches this method again and must be able to arm the next
    // wait.
    watched = false;
    if (!error) self->wake();
  });
}

// Takes a negated errno: -104 on Linux gives "The bus connection closed (Connection reset by
// peer)". The reason is stored first, so a waiter that asks for another flush is refused at once.
void SdBusConnection::closeAfter(int error) {
  state_->closedBecause = "The bus connection closed (" + errnoReason(error) + ")";
  std::error_code ignored;
  state_->socket.cancel(ignored);
  state_->timer.cancel();
  // The list is emptied before the callbacks run, so one that adds a waiter can't disturb the
  // loop.
  for (auto& done : std::exchange(state_->flushWaiters, {})) done(state_->closedBecause);
}

void SdBusConnection::finishFlushes() {
  if (state_->flushWaiters.empty()) return;
  std::uint64_t queued = 0;
  // With, say, 2 messages still queued the waiters stay; a later wake that finds 0 calls them with
  // an empty error.
  if (sd_bus_get_n_queued_write(bus_, &queued) < 0 || queued > 0) return;
  for (auto& done : std::exchange(state_->flushWaiters, {})) done({});
}

SdBusConnection::MatchId SdBusConnection::addMatch(const std::string& rule,
                                                   MessageCallback onMessage) {
  State::Match match{nullptr, std::make_unique<MessageCallback>(std::move(onMessage))};
  const int added = sd_bus_add_match_async(bus_, &match.slot, rule.c_str(), deliverMatch,
                                           nullptr, match.callback.get());
  // An id is used up even when the rule was refused; removeMatch doesn't find it then and returns.
  const MatchId id = state_->nextMatch++;
  // A rule the bus refuses leaves an inert entry, so removeMatch stays uniform.
  if (added >= 0) state_->matches.emplace(id, std::move(match));
  wake();
  return id;
}

void SdBusConnection::removeMatch(MatchId id) {
  const auto found = state_->matches.find(id);
  if (found == state_->matches.end()) return;
  // The slot goes first, as it holds a raw pointer to the callback that the erase frees.
  sd_bus_slot_unref(found->second.slot);
  state_->matches.erase(found);
  wake();
}

BusSubscription SdBusConnection::subscribe(std::string rule, std::function<void()> stopDelivery,
                                           MessageCallback onMessage) {
  // The id is set and read on the strand only.
  auto id = std::make_shared<std::optional<MatchId>>();
  asio::post(strand_, [weak = weak_from_this(), rule = std::move(rule),
                       onMessage = std::move(onMessage), id]() mutable {
    if (auto connection = weak.lock()) *id = connection->addMatch(rule, std::move(onMessage));
  });
  return BusSubscription([weak = weak_from_this(), stopDelivery = std::move(stopDelivery), id,
                          strand = strand_] {
    // Runs on the thread that drops the subscription, without waiting for the strand to remove the
    // rule.
    stopDelivery();
    asio::post(strand, [weak, id] {
      if (auto connection = weak.lock(); connection && id->has_value()) {
        connection->removeMatch(**id);
      }
    });
  });
}

// Until the send succeeds, `pending` belongs to this method, and a failure is answered directly
// before it returns. A timeout of 3 seconds reaches sd-bus as 3000000 microseconds.
void SdBusConnection::call(sd_bus_message* methodCall, ReplyCallback onReply,
                          std::chrono::microseconds timeout) {
  auto pending = std::make_unique<PendingCall>(PendingCall{std::move(onReply)});
  if (!state_->closedBecause.empty()) return pending->answer(nullptr, state_->closedBecause);
  sd_bus_slot* slot = nullptr;
  const int sent = sd_bus_call_async(bus_, &slot, methodCall, deliverReply, pending.get(),
                                      static_cast<std::uint64_t>(timeout.count()));
  if (sent < 0) return pending->answer(nullptr, errnoReason(sent));
  // From here the slot owns the pending call, hence the release() that follows. Setting this only
  // after a successful send keeps a failed one from being answered twice.
  sd_bus_slot_set_destroy_callback(slot, releasePendingCall);
  pending.release();
  // The bus keeps the slot until the reply came or the connection went.
  sd_bus_slot_set_floating(slot, 1);
  sd_bus_slot_unref(slot);
  wake();
}

// If nothing is queued, `done` runs inside this call, from wake(), before whenFlushed returns.
void SdBusConnection::whenFlushed(DoneCallback done) {
  if (!state_->closedBecause.empty()) return done(state_->closedBecause);
  state_->flushWaiters.push_back(std::move(done));
  wake();
}

// org.example.App comes back as 'org.example.App', while a value such as it's gives nullopt.
std::optional<std::string> SdBusConnection::quotedMatchValue(std::string_view value) {
  if (value.find('\'') != std::string_view::npos) return std::nullopt;
  return "'" + std::string(value) + "'";
}

}  // namespace brindlet
