// The sound server's outputs and default devices, read in one round: the server's defaults and
// the sink list together, then the default source once its name is known.
#include <pulse/introspect.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/pulse_session.h"
#include "pulse_connection.h"

namespace brindlet {

namespace {

// Bounds the connecting and, separately, each read.
constexpr std::chrono::seconds patience{1};

// Keeps one connection for its lifetime and starts a new Reading for each read. The static
// callbacks get that Reading as their data pointer and run only while finish turns the loop.
class LibpulseSession final : public PulseSession {
 public:
  explicit LibpulseSession(std::unique_ptr<PulseConnection> pulse) : pulse_(std::move(pulse)) {}

  std::optional<PulseState> read() override {
    if (!pulse_->isReady()) return std::nullopt;
    Reading reading{.pulse = pulse_.get()};
    pa_context* context = pulse_->context();
    pulse_->track(pa_context_get_server_info(context, &LibpulseSession::server, &reading));
    pulse_->track(pa_context_get_sink_info_list(context, &LibpulseSession::sink, &reading));
    // On failure finish cancels what still runs, so no callback writes to `reading` after it has
    // left the stack. The connection is then closed, and later reads return nothing at the check
    // above.
    if (!pulse_->finish(PulseConnection::Clock::now() + patience)) return std::nullopt;

    PulseState state;
    state.defaultInputRunning = reading.sourceRunning;
    for (auto& [name, description] : reading.sinks) {
      // Compared and copied before the description is moved out on the next line. When no sink has
      // the default's name, defaultOutput keeps its initial value.
      if (name == reading.defaultSink) state.defaultOutput = description;
      state.outputs.push_back(std::move(description));
    }
    return state;
  }

 private:
  struct Reading {
    PulseConnection* pulse = nullptr;
    std::string defaultSink{};
    std::vector<std::pair<std::string, std::string>> sinks{};  // name, description
    bool sourceRunning = false;
  };

  static void server(pa_context* context, const pa_server_info* info, void* data) {
    auto* reading = static_cast<Reading*>(data);
    if (info == nullptr) return;
    if (info->default_sink_name != nullptr) reading->defaultSink = info->default_sink_name;
    if (info->default_source_name != nullptr) {
      // Tracked from inside a callback, so the finish already under way waits for this answer too.
      reading->pulse->track(pa_context_get_source_info_by_name(
          context, info->default_source_name, &LibpulseSession::source, reading));
    }
  }

  static void sink(pa_context*, const pa_sink_info* info, int last, void* data) {
    // The list ends with a call whose `last` is nonzero and which carries no sink; a negative
    // value reports an error.
    if (last != 0 || info == nullptr) return;
    static_cast<Reading*>(data)->sinks.emplace_back(
        info->name != nullptr ? info->name : "",
        info->description != nullptr ? info->description : "");
  }

  static void source(pa_context*, const pa_source_info* info, int last, void* data) {
    if (last != 0 || info == nullptr) return;
    static_cast<Reading*>(data)->sourceRunning = info->state == PA_SOURCE_RUNNING;
  }

  std::unique_ptr<PulseConnection> pulse_;
};

}  // namespace

}  // namespace brindlet

// The caller owns the session returned, or gets null when no server answered in time.
extern "C" brindlet::PulseSession* brindlet_pulse_session() {
  std::unique_ptr<brindlet::PulseConnection> pulse =
      brindlet::PulseConnection::open(brindlet::patience);
  if (!pulse) return nullptr;
  return new brindlet::LibpulseSession(std::move(pulse));
}
