#include "cli/agent_hook.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <cerrno>
#include <chrono>
#include <optional>

#include "agents/agent_hook.h"
#include "apps/desktop_entries.h"
#include "apps/host_app.h"
#include "bus/session_bus.h"
#include "bus/wire_signal.h"
#include "model/json.h"
#include "base/brindlet_error.h"
#include "linux/x11_window_owners.h"
#include "plugins/plugin_protocol.h"

namespace brindlet::cli {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto standardInputLimit = std::chrono::milliseconds(2000);
// The most a payload may hold: an agent's hook payload is a few kilobytes, so anything larger is
// dropped unread rather than parsed.
constexpr std::size_t payloadByteLimit = std::size_t{1} << 20;
// How long the message may take to leave for the bus before the process ends anyway.
constexpr auto postingLimit = std::chrono::milliseconds(2000);

// Standard input up to its end, or nothing when the limit passes first, it holds more than
// payloadByteLimit bytes or it cannot be read.
std::optional<std::string> readStandardInput(Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  std::string bytes;
  char buffer[65536];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&input, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > payloadByteLimit) return std::nullopt;
  }
}

std::optional<std::string> payloadBytes(const std::string& agent, const std::vector<std::string>& arguments) {
  if (agent == "codex") {
    if (arguments.size() < 2 || arguments.back().size() > payloadByteLimit) return std::nullopt;
    return arguments.back();
  }
  return readStandardInput(standardInputLimit);
}

std::optional<Value::Dict> payloadObject(const std::string& bytes) {
  try {
    const Value json = json::parse(bytes);
    if (const Value::Dict* object = json.dictPayload()) return *object;
  } catch (const BrindletError&) {
  }
  return std::nullopt;
}

std::string currentFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

asio::awaitable<void> postAndFlush(std::shared_ptr<Bus> bus, std::string object) {
  bus->post(std::string(PluginProtocol::event), std::move(object));
  co_await bus->flush();
}

// Posts the event and waits until it has left this process (or the limit has passed): in the
// bus's own protocol, which needs no bus library loaded, else through the full client.
void postWithinLimit(const std::string& object) {
  const Clock::time_point deadline = Clock::now() + postingLimit;
  if (WireSignal::post(PluginProtocol::event, object, deadline) != WireSignal::Outcome::unreachable) return;
  asio::io_context loop;
  std::shared_ptr<Bus> bus;
  try {
    bus = openSessionBus(loop.get_executor());
  } catch (const BrindletError&) {
    return;  // no session bus: nobody could hear it
  }
  bool done = false;
  asio::co_spawn(loop, postAndFlush(bus, object), [&done](std::exception_ptr) { done = true; });
  // One handler at a time, so the loop returns as soon as the flush has completed: the bus
  // keeps a read pending that would otherwise hold it until the slice runs out.
  while (!done && loop.run_one_until(deadline) > 0) {
  }
}

void hookEvent(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return;
  const std::string& agent = arguments.front();
  const auto& accepted = AgentHook::agents();
  if (std::find(accepted.begin(), accepted.end(), agent) == accepted.end()) return;

  const std::optional<std::string> bytes = payloadBytes(agent, arguments);
  if (!bytes) return;
  const std::optional<Value::Dict> data = payloadObject(*bytes);
  if (!data) return;

  // A terminal started from a desktop's menu leaves no hint in its processes: its window names it.
  const HostApp::App host = HostApp::nearest(::getppid(), x11WindowOwner(DesktopEntries::applicationFolders()));
  const AgentHook::Context context{.folder = currentFolder(), .app = host.name, .appBundleID = host.desktopID};
  const std::optional<PluginEventMessage> message = AgentHook::message(agent, *data, context);
  if (!message) return;
  std::string object;
  try {
    object = message->json();
  } catch (const BrindletError&) {
    return;
  }
  postWithinLimit(object);
}

}  // namespace

// Whatever happens, the agent hears nothing back.
void agentHook(const std::vector<std::string>& arguments) {
  try {
    hookEvent(arguments);
  } catch (...) {
  }
}

}  // namespace brindlet::cli
