// libsystemd is loaded the first time the program opens a bus, not when it starts: a command
// that never reaches the bus does not pay for loading it and the six libraries it brings along.
// The functions below carry sd-bus's own names, so the bus code is written against sd-bus as
// usual; each hands its call to libsystemd's function. They are hidden, so that libsystemd,
// once loaded, only ever calls its own. Code that uses another sd-bus function adds it here.
#pragma GCC visibility push(hidden)
#include <systemd/sd-bus.h>
#pragma GCC visibility pop

#include <dlfcn.h>

#include <cerrno>
#include <cstdarg>
#include <optional>
#include <type_traits>

namespace {

// One pointer for each sd-bus function the bus code uses, typed from the header's own declaration,
// so a pointer here can't drift from the signature callers compile against. A new function needs
// three matching entries: a member here, a find in load and a definition in the extern "C" block.
struct SdBus {
  decltype(&sd_bus_open_user) openUser;
  decltype(&sd_bus_open_system) openSystem;
  decltype(&sd_bus_new) newBus;
  decltype(&sd_bus_set_address) setAddress;
  decltype(&sd_bus_set_bus_client) setBusClient;
  decltype(&sd_bus_start) start;
  decltype(&sd_bus_request_name) requestName;
  decltype(&sd_bus_get_fd) getFd;
  decltype(&sd_bus_get_events) getEvents;
  decltype(&sd_bus_get_timeout) getTimeout;
  decltype(&sd_bus_get_n_queued_write) getNQueuedWrite;
  decltype(&sd_bus_process) process;
  decltype(&sd_bus_close_unref) closeUnref;
  decltype(&sd_bus_flush_close_unref) flushCloseUnref;
  decltype(&sd_bus_add_match_async) addMatchAsync;
  decltype(&sd_bus_add_match) addMatch;
  decltype(&sd_bus_call_async) callAsync;
  decltype(&sd_bus_emit_signalv) emitSignalv;
  decltype(&sd_bus_slot_set_destroy_callback) slotSetDestroyCallback;
  decltype(&sd_bus_slot_set_floating) slotSetFloating;
  decltype(&sd_bus_slot_unref) slotUnref;
  decltype(&sd_bus_message_new_method_call) messageNewMethodCall;
  decltype(&sd_bus_message_appendv) messageAppendv;
  decltype(&sd_bus_message_readv) messageReadv;
  decltype(&sd_bus_message_get_error) messageGetError;
  decltype(&sd_bus_message_unref) messageUnref;
  decltype(&sd_bus_call) call;
  decltype(&sd_bus_add_object) addObject;
  decltype(&sd_bus_message_is_method_call) messageIsMethodCall;
  decltype(&sd_bus_message_append_strv) messageAppendStrv;
  decltype(&sd_bus_message_read_strv) messageReadStrv;
  decltype(&sd_bus_reply_method_returnv) replyMethodReturnv;
  decltype(&sd_bus_error_free) errorFree;
  decltype(&sd_bus_message_get_path) messageGetPath;
  decltype(&sd_bus_message_at_end) messageAtEnd;
  decltype(&sd_bus_message_peek_type) messagePeekType;
  decltype(&sd_bus_message_read_basic) messageReadBasic;
  decltype(&sd_bus_message_read_array) messageReadArray;
  decltype(&sd_bus_message_enter_container) messageEnterContainer;
  decltype(&sd_bus_message_exit_container) messageExitContainer;
  decltype(&sd_bus_message_skip) messageSkip;
  decltype(&sd_bus_message_open_container) messageOpenContainer;
  decltype(&sd_bus_message_close_container) messageCloseContainer;
};

// Function is deduced from the member passed in, so the cast always takes that member's declared
// type. Nothing ties the text of the name to the member, though: pairing a name with the wrong
// member of the same type compiles and calls the wrong function.
template <class Function>
bool find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// All or nothing: either every pointer in the table is set or no table is returned, so forward
// never has to test a single function for null.
std::optional<SdBus> load() {
  // Found as the dynamic linker finds the libraries the program is linked with.
  void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  SdBus f{};
  // The chain stops at the first name that isn't found. The members after it stay null from the
  // initialisation above, which does no harm because the whole table is then dropped.
  const bool complete =
      find(library, "sd_bus_open_user", f.openUser) && find(library, "sd_bus_open_system", f.openSystem) &&
      find(library, "sd_bus_new", f.newBus) && find(library, "sd_bus_set_address", f.setAddress) &&
      find(library, "sd_bus_set_bus_client", f.setBusClient) && find(library, "sd_bus_start", f.start) &&
      find(library, "sd_bus_request_name", f.requestName) && find(library, "sd_bus_get_fd", f.getFd) &&
      find(library, "sd_bus_get_events", f.getEvents) && find(library, "sd_bus_get_timeout", f.getTimeout) &&
      find(library, "sd_bus_get_n_queued_write", f.getNQueuedWrite) && find(library, "sd_bus_process", f.process) &&
      find(library, "sd_bus_close_unref", f.closeUnref) &&
      find(library, "sd_bus_flush_close_unref", f.flushCloseUnref) &&
      find(library, "sd_bus_add_match_async", f.addMatchAsync) &&
      find(library, "sd_bus_add_match", f.addMatch) && find(library, "sd_bus_call_async", f.callAsync) &&
      find(library, "sd_bus_emit_signalv", f.emitSignalv) &&
      find(library, "sd_bus_slot_set_destroy_callback", f.slotSetDestroyCallback) &&
      find(library, "sd_bus_slot_set_floating", f.slotSetFloating) && find(library, "sd_bus_slot_unref", f.slotUnref) &&
      find(library, "sd_bus_message_new_method_call", f.messageNewMethodCall) &&
      find(library, "sd_bus_message_appendv", f.messageAppendv) &&
      find(library, "sd_bus_message_readv", f.messageReadv) &&
      find(library, "sd_bus_message_get_error", f.messageGetError) &&
      find(library, "sd_bus_message_unref", f.messageUnref) && find(library, "sd_bus_call", f.call) &&
      find(library, "sd_bus_add_object", f.addObject) &&
      find(library, "sd_bus_message_is_method_call", f.messageIsMethodCall) &&
      find(library, "sd_bus_message_append_strv", f.messageAppendStrv) &&
      find(library, "sd_bus_message_read_strv", f.messageReadStrv) &&
      find(library, "sd_bus_reply_method_returnv", f.replyMethodReturnv) &&
      find(library, "sd_bus_error_free", f.errorFree) &&
      find(library, "sd_bus_message_get_path", f.messageGetPath) &&
      find(library, "sd_bus_message_at_end", f.messageAtEnd) &&
      find(library, "sd_bus_message_peek_type", f.messagePeekType) &&
      find(library, "sd_bus_message_read_basic", f.messageReadBasic) &&
      find(library, "sd_bus_message_read_array", f.messageReadArray) &&
      find(library, "sd_bus_message_enter_container", f.messageEnterContainer) &&
      find(library, "sd_bus_message_exit_container", f.messageExitContainer) &&
      find(library, "sd_bus_message_skip", f.messageSkip) &&
      find(library, "sd_bus_message_open_container", f.messageOpenContainer) &&
      find(library, "sd_bus_message_close_container", f.messageCloseContainer);
  if (!complete) {
    // The library is closed only on this path. After a complete load the handle is let go without
    // dlclose, so libsystemd stays mapped and the pointers stay valid for the rest of the process.
    dlclose(library);
    return std::nullopt;
  }
  return f;
}

// libsystemd's functions, loaded on first use; nothing when it or one of them is missing.
const SdBus* library() {
  // Initialised once, even when several threads make the first call together: the others wait for
  // it. A failed load is remembered as well, so a program that started without the library does
  // not try again on each call.
  static const std::optional<SdBus> loaded = load();
  return loaded ? &*loaded : nullptr;
}

// Without the library, opening a bus fails as it does without a bus (-ENOSYS) and the other
// calls do nothing.
template <auto function, class... Arguments>
auto forward(Arguments... arguments) {
  // The function is chosen at compile time as a pointer to a member of SdBus, so
  // forward<&SdBus::start>(bus) becomes a call through the start pointer. Arguments go by value,
  // which suits the pointers, integers and va_lists passed here. Result is worked out without
  // running the call, so a null sdBus is not followed for it.
  const SdBus* sdBus = library();
  using Result = decltype((sdBus->*function)(arguments...));
  if (sdBus == nullptr) {
    if constexpr (std::is_pointer_v<Result>) {
      // Null is an answer callers of these functions must expect anyway: the unref functions
      // return it on success, and a message without an error or a path gives it too.
      return Result(nullptr);
    } else {
      // A negative errno, as sd-bus reports its own failures, so callers can pass the negated
      // value to strerror. Yes-or-no functions return it too, so test them with > 0 rather than
      // for nonzero. Output parameters are left unwritten, so callers should initialise them.
      return Result(-ENOSYS);
    }
  }
  return (sdBus->*function)(arguments...);
}

}  // namespace

extern "C" {

int sd_bus_open_user(sd_bus** ret) { return forward<&SdBus::openUser>(ret); }
int sd_bus_open_system(sd_bus** ret) { return forward<&SdBus::openSystem>(ret); }
// A bus made this way is not connected yet: the address and the bus-client setting have to be
// given before sd_bus_start.
int sd_bus_new(sd_bus** ret) { return forward<&SdBus::newBus>(ret); }
int sd_bus_set_address(sd_bus* bus, const char* address) { return forward<&SdBus::setAddress>(bus, address); }
int sd_bus_set_bus_client(sd_bus* bus, int b) { return forward<&SdBus::setBusClient>(bus, b); }
int sd_bus_start(sd_bus* bus) { return forward<&SdBus::start>(bus); }
int sd_bus_request_name(sd_bus* bus, const char* name, uint64_t flags) {
  return forward<&SdBus::requestName>(bus, name, flags);
}
// With the events, the timeout and sd_bus_process, this lets an outside event loop drive the bus:
// wait on the descriptor for those events until the timeout, then process.
int sd_bus_get_fd(sd_bus* bus) { return forward<&SdBus::getFd>(bus); }
int sd_bus_get_events(sd_bus* bus) { return forward<&SdBus::getEvents>(bus); }
int sd_bus_get_timeout(sd_bus* bus, uint64_t* timeout_usec) { return forward<&SdBus::getTimeout>(bus, timeout_usec); }
int sd_bus_get_n_queued_write(sd_bus* bus, uint64_t* ret) { return forward<&SdBus::getNQueuedWrite>(bus, ret); }
// A result above 0 means some work was done and more may be waiting, so callers repeat the call
// until it returns 0.
int sd_bus_process(sd_bus* bus, sd_bus_message** r) { return forward<&SdBus::process>(bus, r); }
// Drops what is still queued for sending, while the flushing variant below writes it out first and
// may block. Both return null, so assigning the result clears the caller's pointer.
sd_bus* sd_bus_close_unref(sd_bus* bus) { return forward<&SdBus::closeUnref>(bus); }
sd_bus* sd_bus_flush_close_unref(sd_bus* bus) { return forward<&SdBus::flushCloseUnref>(bus); }

// Returns without waiting for the bus to accept the rule; the bus's answer goes to
// install_callback. sd_bus_add_match below blocks until that answer has come.
int sd_bus_add_match_async(sd_bus* bus, sd_bus_slot** slot, const char* match, sd_bus_message_handler_t callback,
                           sd_bus_message_handler_t install_callback, void* userdata) {
  return forward<&SdBus::addMatchAsync>(bus, slot, match, callback, install_callback, userdata);
}
int sd_bus_add_match(sd_bus* bus, sd_bus_slot** slot, const char* match, sd_bus_message_handler_t callback,
                     void* userdata) {
  return forward<&SdBus::addMatch>(bus, slot, match, callback, userdata);
}
int sd_bus_call_async(sd_bus* bus, sd_bus_slot** slot, sd_bus_message* m, sd_bus_message_handler_t callback,
                      void* userdata, uint64_t usec) {
  return forward<&SdBus::callAsync>(bus, slot, m, callback, userdata, usec);
}
// A function can't pass its "..." on to another, so the variadic functions here gather their
// arguments in a va_list and call the variant ending in "v". The types text decides how many are
// read and as what: "ss" takes two const char* values, and a mismatch goes unnoticed by the
// compiler.
int sd_bus_emit_signal(sd_bus* bus, const char* path, const char* interface, const char* member, const char* types,
                       ...) {
  va_list arguments;
  va_start(arguments, types);
  // Kept in a variable because va_end has to run in this same function, after the call has used
  // the list and before the return.
  const int result = forward<&SdBus::emitSignalv>(bus, path, interface, member, types, arguments);
  va_end(arguments);
  return result;
}

int sd_bus_slot_set_destroy_callback(sd_bus_slot* s, sd_bus_destroy_t callback) {
  return forward<&SdBus::slotSetDestroyCallback>(s, callback);
}
// A floating slot belongs to its bus and lives as long as the bus does, so the caller no longer
// has to keep and unref it.
int sd_bus_slot_set_floating(sd_bus_slot* slot, int b) { return forward<&SdBus::slotSetFloating>(slot, b); }
sd_bus_slot* sd_bus_slot_unref(sd_bus_slot* slot) { return forward<&SdBus::slotUnref>(slot); }

int sd_bus_message_new_method_call(sd_bus* bus, sd_bus_message** m, const char* destination, const char* path,
                                   const char* interface, const char* member) {
  return forward<&SdBus::messageNewMethodCall>(bus, m, destination, path, interface, member);
}
int sd_bus_message_append(sd_bus_message* m, const char* types, ...) {
  va_list arguments;
  va_start(arguments, types);
  const int result = forward<&SdBus::messageAppendv>(m, types, arguments);
  va_end(arguments);
  return result;
}
// The arguments are addresses to write to, and their types must fit exactly: "b" fills an int, not
// a bool, and "s" a const char* that points into the message and is valid only while the message
// lives.
int sd_bus_message_read(sd_bus_message* m, const char* types, ...) {
  va_list arguments;
  va_start(arguments, types);
  const int result = forward<&SdBus::messageReadv>(m, types, arguments);
  va_end(arguments);
  return result;
}
// The error belongs to the message, so it must not be freed or used after the message is released.
const sd_bus_error* sd_bus_message_get_error(sd_bus_message* m) { return forward<&SdBus::messageGetError>(m); }
sd_bus_message* sd_bus_message_unref(sd_bus_message* m) { return forward<&SdBus::messageUnref>(m); }
const char* sd_bus_message_get_path(sd_bus_message* m) { return forward<&SdBus::messageGetPath>(m); }
int sd_bus_message_at_end(sd_bus_message* m, int complete) { return forward<&SdBus::messageAtEnd>(m, complete); }
int sd_bus_message_peek_type(sd_bus_message* m, char* type, const char** contents) {
  return forward<&SdBus::messagePeekType>(m, type, contents);
}
int sd_bus_message_read_basic(sd_bus_message* m, char type, void* p) {
  return forward<&SdBus::messageReadBasic>(m, type, p);
}
// The pointer given back leads into the message's own memory, and the size counts bytes, not
// elements: three 32-bit numbers give 12.
int sd_bus_message_read_array(sd_bus_message* m, char type, const void** ptr, size_t* size) {
  return forward<&SdBus::messageReadArray>(m, type, ptr, size);
}
// Each container entered has to be left with sd_bus_message_exit_container before the values after
// it can be read; opening and closing pair up the same way when writing.
int sd_bus_message_enter_container(sd_bus_message* m, char type, const char* contents) {
  return forward<&SdBus::messageEnterContainer>(m, type, contents);
}
int sd_bus_message_exit_container(sd_bus_message* m) { return forward<&SdBus::messageExitContainer>(m); }
int sd_bus_message_skip(sd_bus_message* m, const char* types) { return forward<&SdBus::messageSkip>(m, types); }
int sd_bus_message_open_container(sd_bus_message* m, char type, const char* contents) {
  return forward<&SdBus::messageOpenContainer>(m, type, contents);
}
int sd_bus_message_close_container(sd_bus_message* m) { return forward<&SdBus::messageCloseContainer>(m); }

// Blocks until the reply, an error or the timeout. An error stored in ret_error is the caller's to
// release with sd_bus_error_free.
int sd_bus_call(sd_bus* bus, sd_bus_message* m, uint64_t usec, sd_bus_error* ret_error, sd_bus_message** reply) {
  return forward<&SdBus::call>(bus, m, usec, ret_error, reply);
}
int sd_bus_add_object(sd_bus* bus, sd_bus_slot** slot, const char* path, sd_bus_message_handler_t callback,
                      void* userdata) {
  return forward<&SdBus::addObject>(bus, slot, path, callback, userdata);
}
int sd_bus_message_is_method_call(sd_bus_message* m, const char* interface, const char* member) {
  return forward<&SdBus::messageIsMethodCall>(m, interface, member);
}
int sd_bus_message_append_strv(sd_bus_message* m, char** l) { return forward<&SdBus::messageAppendStrv>(m, l); }
// The list read is newly allocated and becomes the caller's, both the array and its strings,
// unlike the texts sd_bus_message_read gives.
int sd_bus_message_read_strv(sd_bus_message* m, char*** l) { return forward<&SdBus::messageReadStrv>(m, l); }
int sd_bus_reply_method_return(sd_bus_message* call, const char* types, ...) {
  va_list arguments;
  va_start(arguments, types);
  const int result = forward<&SdBus::replyMethodReturnv>(call, types, arguments);
  va_end(arguments);
  return result;
}
void sd_bus_error_free(sd_bus_error* e) {
  // Calls through the table directly, as there is no result to make up: without the library the
  // error is left as it is.
  if (const SdBus* sdBus = library()) sdBus->errorFree(e);
}

}  // extern "C"
