/*
 * Settles over sd-bus which copy of the program owns a name on the user's session bus, and lets a
 * later copy pass its links to the owner. The starting side blocks: connect, hold a match if
 * messages must not be missed, then claim; a copy that doesn't get the name calls open or activate
 * instead. The connection has one owner at a time, moved along with the object or given away by
 * release(). The serving side adds an object to a running connection, answers each call it knows
 * at once and posts the work to an executor. Its slot is touched only on the connection's strand.
 */
#include "bus/application_name.h"

#include <asio/post.hpp>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "base/brindlet_error.h"
#include "bus/errno_reason.h"

namespace brindlet {

namespace {

// The texts as the NULL-terminated list sd-bus reads.
std::vector<char*> textList(const std::vector<std::string>& texts) {
  std::vector<char*> list;
  // The list borrows the characters of `texts`, so it may be used only while those strings live
  // unchanged. Two texts give three entries, the last one null.
  for (const auto& text : texts) list.push_back(const_cast<char*>(text.c_str()));
  list.push_back(nullptr);
  return list;
}

// A blocking method call; gives the reply (the caller unrefs it). `timeoutMicroseconds` 0 is
// the bus's default.
sd_bus_message* callBlocking(sd_bus* bus, sd_bus_message* call, const std::string& what,
                             std::uint64_t timeoutMicroseconds = 0) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int result = sd_bus_call(bus, call, timeoutMicroseconds, &error, &reply);
  // The call is given up here whether it succeeded or not, so callers must not touch or unref it
  // afterwards.
  sd_bus_message_unref(call);
  if (result < 0) {
    // The reason is copied before the error that owns its text is freed. Without a text from the
    // bus, the negative result supplies one.
    std::string because = error.message != nullptr ? error.message : errnoReason(result);
    sd_bus_error_free(&error);
    throw BrindletError::message("Couldn't " + what + " (" + because + ")");
  }
  return reply;
}

// The caller owns the returned message: it either passes it to callBlocking, which unrefs it, or
// unrefs it itself when appending fails.
sd_bus_message* busDaemonCall(sd_bus* bus, const char* member) {
  sd_bus_message* call = nullptr;
  const int made = sd_bus_message_new_method_call(bus, &call, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", member);
  if (made < 0) throw BrindletError::message("Couldn't ask the session bus (" + errnoReason(made) + ")");
  return call;
}

}  // namespace

ApplicationName ApplicationName::connect() {
  sd_bus* bus = nullptr;
  const int opened = sd_bus_open_user(&bus);
  if (opened < 0) {
    throw BrindletError::message("Couldn't connect to the session bus (" + errnoReason(opened) + ")");
  }
  return ApplicationName(bus);
}

// The source is left with a null connection, so its destructor closes nothing and the connection
// is closed once.
ApplicationName::ApplicationName(ApplicationName&& other) noexcept
    : bus_(std::exchange(other.bus_, nullptr)), held_(std::exchange(other.held_, nullptr)) {}

// Flushing first sends what is still queued. After a move or release() there is nothing left to
// close here.
ApplicationName::~ApplicationName() {
  if (bus_ != nullptr) sd_bus_flush_close_unref(bus_);
}

namespace {

// Until `read` is set, a message processed here passes by unread. Returning 0 lets other handlers
// on the connection see it too.
int readHeld(sd_bus_message* message, void* userdata, sd_bus_error*) {
  const auto* held = static_cast<const HeldMessages*>(userdata);
  if (held->read != nullptr) held->read(message, held->context);
  return 0;
}

void forgetHeld(void* userdata) { delete static_cast<HeldMessages*>(userdata); }

}  // namespace

void ApplicationName::hold(const std::string& rule) {
  auto held = std::make_unique<HeldMessages>();
  sd_bus_slot* slot = nullptr;
  // Waits for the bus's answer: the match then sees every message it selects from here on.
  const int added = sd_bus_add_match(bus_, &slot, rule.c_str(), readHeld, held.get());
  if (added < 0) throw BrindletError::message("Couldn't listen on the session bus (" + errnoReason(added) + ")");
  // Ownership leaves the unique_ptr only once the match exists, so a refused match frees the
  // record when the exception leaves. From here the slot's destroy callback does the freeing.
  held_ = held.release();
  sd_bus_slot_set_destroy_callback(slot, forgetHeld);
  // The connection keeps the slot, and the slot what it holds.
  sd_bus_slot_set_floating(slot, 1);
  sd_bus_slot_unref(slot);
}

bool ApplicationName::claim(std::string_view name) {
  // Flag 4: don't queue; 1 answers "now the owner", 4 "already the owner".
  sd_bus_message* call = busDaemonCall(bus_, "RequestName");
  const int appended = sd_bus_message_append(call, "su", std::string(name).c_str(), 4u);
  if (appended < 0) {
    sd_bus_message_unref(call);
    throw BrindletError::message("Couldn't ask the session bus (" + errnoReason(appended) + ")");
  }
  sd_bus_message* reply = callBlocking(bus_, call, "claim \u201C" + std::string(name) + "\u201D");
  std::uint32_t answer = 0;
  const int read = sd_bus_message_read(reply, "u", &answer);
  sd_bus_message_unref(reply);
  // A name owned by another connection is answered with 3, which gives false, as does a reply that
  // can't be read.
  return read >= 0 && (answer == 1 || answer == 4);
}

// Failures end as nothing instead of an exception: the error reply for a name without an owner
// arrives as the BrindletError that callBlocking throws and is caught below.
std::optional<int> ApplicationName::ownerProcess(std::string_view name) {
  try {
    sd_bus_message* call = busDaemonCall(bus_, "GetConnectionUnixProcessID");
    if (sd_bus_message_append(call, "s", std::string(name).c_str()) < 0) {
      sd_bus_message_unref(call);
      return std::nullopt;
    }
    sd_bus_message* reply = callBlocking(bus_, call, "ask about the running copy");
    std::uint32_t pid = 0;
    const int read = sd_bus_message_read(reply, "u", &pid);
    sd_bus_message_unref(reply);
    if (read < 0 || pid == 0) return std::nullopt;
    return static_cast<int>(pid);
  } catch (const BrindletError&) {
    return std::nullopt;
  }
}

void ApplicationName::open(std::string_view name, const std::vector<std::string>& uris) {
  if (!uris.empty()) call(name, "Open", &uris);
}

void ApplicationName::activate(std::string_view name) { call(name, "Activate", nullptr); }

// Builds and sends either call: Open carries the links and then the options, Activate, with null
// `uris`, just the options. `made` carries the first failure past the remaining steps to the one
// check.
void ApplicationName::call(std::string_view name, const char* member,
                           const std::vector<std::string>* uris) {
  sd_bus_message* call = nullptr;
  int made = sd_bus_message_new_method_call(bus_, &call, std::string(name).c_str(),
                                            std::string(objectPath).c_str(),
                                            std::string(interfaceName).c_str(), member);
  if (made >= 0 && uris != nullptr) {
    auto list = textList(*uris);
    made = sd_bus_message_append_strv(call, list.data());
  }
  // The interface ends both calls with a dictionary of platform data; 0 entries makes it empty,
  // but it must be there for the signature to match.
  if (made >= 0) made = sd_bus_message_append(call, "a{sv}", 0);
  if (made < 0) {
    // The message is still null when creating it failed, which sd-bus's unref accepts.
    sd_bus_message_unref(call);
    throw BrindletError::message("Couldn't reach the running copy (" + errnoReason(made) + ")");
  }
  // A running copy answers at once (its handlers run later), also while it is starting; one that
  // is quitting refuses at once. Longer than a start takes, shorter than the bus's 25 s.
  constexpr std::uint64_t answerWithin = 10'000'000;
  // The reply has no content of interest; that it came at all shows the owner took the call.
  sd_bus_message_unref(callBlocking(bus_, call, "reach the running copy", answerWithin));
}

// The caller takes over closing the connection. held() stays valid, since its record belongs to a
// slot of that connection, but the methods that talk to the bus must not be used any more.
sd_bus* ApplicationName::release() { return std::exchange(bus_, nullptr); }

// What the bus's object handler reaches. The slot is added and removed on the connection's
// strand, where sd-bus calls the handler.
struct ApplicationService::State {
  std::shared_ptr<SdBusConnection> connection;
  asio::any_io_executor executor;
  Handlers handlers;
  sd_bus_slot* slot = nullptr;
};

// Returning 1 tells sd-bus the call is dealt with; 0 passes it on, and sd-bus answers a call that
// nobody takes with an error.
int ApplicationService::handle(sd_bus_message* message, void* userdata, sd_bus_error*) {
  const auto* state = static_cast<const State*>(userdata);
  const std::string interface(ApplicationName::interfaceName);
  if (sd_bus_message_is_method_call(message, interface.c_str(), "Open") > 0) {
    char** list = nullptr;
    // sd-bus allocates the list and each string in it for the reader, so the loop frees each
    // string after copying it and the array goes last.
    if (sd_bus_message_read_strv(message, &list) < 0) return 0;
    std::vector<std::string> uris;
    for (char** item = list; item != nullptr && *item != nullptr; ++item) {
      uris.emplace_back(*item);
      std::free(*item);
    }
    std::free(list);
    sd_bus_reply_method_return(message, "");
    // The handler and the links are copied into the posted task, as the service may be gone by the
    // time it runs. The reply is already made, so a slow handler doesn't keep the caller waiting.
    if (state->handlers.open) asio::post(state->executor, [open = state->handlers.open, uris]() { open(uris); });
    return 1;
  }
  if (sd_bus_message_is_method_call(message, interface.c_str(), "Activate") > 0) {
    sd_bus_reply_method_return(message, "");
    if (state->handlers.activate) asio::post(state->executor, state->handlers.activate);
    return 1;
  }
  if (sd_bus_message_is_method_call(message, interface.c_str(), "ActivateAction") > 0) {
    sd_bus_reply_method_return(message, "");
    return 1;
  }
  return 0;
}

std::shared_ptr<ApplicationService> ApplicationService::serve(
    std::shared_ptr<SdBusConnection> connection, asio::any_io_executor executor, Handlers handlers) {
  auto state = std::make_shared<State>(State{connection, std::move(executor), std::move(handlers)});
  asio::post(connection->strand(), [state] {
    // The slot holds a bare pointer to the state, which therefore has to outlive the slot; the
    // destructor's task sees to that.
    sd_bus_add_object(state->connection->bus(), &state->slot,
                      std::string(ApplicationName::objectPath).c_str(), &ApplicationService::handle,
                      state.get());
    // Comes after the object is added, so that calls already waiting find it.
    state->connection->wake();
  });
  return std::shared_ptr<ApplicationService>(new ApplicationService(std::move(state)));
}

ApplicationService::~ApplicationService() {
  // The handle may be dropped on another thread, so the removal is posted to the strand, behind
  // the task that adds the slot. The captured state keeps the connection and the handlers alive
  // until then. Handler tasks already posted to the executor can still run afterwards.
  asio::post(state_->connection->strand(), [state = state_] {
    sd_bus_slot_unref(std::exchange(state->slot, nullptr));
  });
}

}  // namespace brindlet
