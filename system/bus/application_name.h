#pragma once
// The application's one running copy for this user is the one that owns its well-known name on
// the session bus. A starting copy claims the name, which the bus grants to one connection at a
// time: of two copies started at once only one gets it. A copy that finds the name owned hands
// the owner its links and files through org.freedesktop.Application and quits.
//
// ApplicationName is the starting side: it blocks, and is used before any event loop runs.
// The copy that owns the name serves the interface with ApplicationService.
#include <systemd/sd-bus.h>

#include <asio/any_io_executor.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bus/sd_bus_connection.h"

namespace brindlet {

// The messages a starting copy held for the running one (ApplicationName::hold): each one is
// handed to `read`, with `context`, on the thread that processes the connection, once the
// running copy has set it (before anything processes the connection). Plain C: the executable
// and the application module each have their own copy of the code, and share this.
struct HeldMessages {
  void (*read)(sd_bus_message* message, void* context) = nullptr;
  void* context = nullptr;
};

class ApplicationName {
 public:
  static constexpr std::string_view objectPath = "/org/brindlet/Brindlet";
  static constexpr std::string_view interfaceName = "org.freedesktop.Application";

  // Connects to the session bus. Throws BrindletError with one sentence when there is none.
  static ApplicationName connect();
  ApplicationName(ApplicationName&& other) noexcept;
  ApplicationName& operator=(ApplicationName&&) = delete;
  ~ApplicationName();

  // From now on the messages the match rule selects come to this connection and are held for
  // the running copy: asked before the name is claimed, no message sent to its new owner is
  // lost while the application starts (sd-bus hands a match only what it reads after the match
  // was in place). Throws BrindletError with one sentence when the bus refuses.
  void hold(const std::string& rule);
  // What hold() keeps, for the running copy to read; it lasts as long as the connection. None
  // before hold().
  HeldMessages* held() const { return held_; }
  // One attempt to own the name without queueing behind its owner; true when this connection
  // owns it now.
  bool claim(std::string_view name);
  // The process that owns the name; nothing when nobody does or the bus doesn't say.
  std::optional<int> ownerProcess(std::string_view name);
  // Asks the name's owner to open the links (when there are any), then to come forward.
  // Throws BrindletError when it can't be reached.
  void open(std::string_view name, const std::vector<std::string>& uris);
  void activate(std::string_view name);
  // The connection, with the names it owns, for the running application to drive.
  sd_bus* release();

 private:
  explicit ApplicationName(sd_bus* bus) : bus_(bus) {}
  void call(std::string_view name, const char* member, const std::vector<std::string>* uris);
  sd_bus* bus_;
  HeldMessages* held_ = nullptr;  // owned by the match's slot, which the connection keeps
};

// Serves org.freedesktop.Application on the running copy's connection. Open hands over the
// links, Activate asks the application to come forward, ActivateAction is accepted and does
// nothing; each is answered at once and its handler runs on `executor`. The service lasts as
// long as the returned handle. Serve on an adopted connection before anything else wakes it:
// calls that came in while the application was starting are then answered, not refused.
class ApplicationService {
 public:
  struct Handlers {
    std::function<void(std::vector<std::string> uris)> open;
    std::function<void()> activate;
  };
  static std::shared_ptr<ApplicationService> serve(std::shared_ptr<SdBusConnection> connection,
                                                   asio::any_io_executor executor,
                                                   Handlers handlers);
  ~ApplicationService();

 private:
  struct State;
  static int handle(sd_bus_message* message, void* userdata, sd_bus_error* error);
  explicit ApplicationService(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace brindlet
