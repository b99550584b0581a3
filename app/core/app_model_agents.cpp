// Coding agents' sessions that wait for the person, and AI agents' requests to run a macro,
// which the command line posts on the session bus and the application answers there.
#include <asio/this_coro.hpp>

#include "agents/agent_run.h"
#include "apps/desktop_entries.h"
#include "async/cancellation.h"
#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "core/app_model.h"

namespace brindlet {

namespace {

// One second past the time after which a waiting session counts as stale.
constexpr auto expiryDelay = AgentActivity::stale + std::chrono::seconds(1);

}  // namespace

void AppModel::noteAgent(const TriggerEvent& event) {
  if (!agents_.note(event.type(), event.payload(), event.date())) return;
  Q_EMIT agentsChanged();
  if (!isPreview_) rememberWhenAgentsWereHeard();
  spawn("forget agents' finished sessions", expireAgents(QPointer<AppModel>(this)));
}

void AppModel::rememberWhenAgentsWereHeard() {
  Value::Dict heard;
  for (const auto& [agent, date] : agents_.lastHeard) {
    heard[agent] = Value(std::chrono::duration<double>(date.time_since_epoch()).count());
  }
  try {
    services_.stores.defaults->set(AgentActivity::lastHeardKey, Value(std::move(heard)));
  } catch (const BrindletError&) {
    // The settings file can't be written: the times are remembered until the next start only.
  }
}

asio::awaitable<void> AppModel::expireAgents(QPointer<AppModel> self) {
  if (!self) co_return;
  auto sleep = self->services_.sleepCountingSuspend;
  CancellationToken never;
  try {
    co_await sleep(expiryDelay, never);
  } catch (const CancelledError&) {
  }
  if (!self) co_return;
  self->agents_.expire(self->services_.now());
  Q_EMIT self->agentsChanged();
}

void AppModel::attend(const AgentActivity::Session& picked) {
  const AgentActivity::Session session = picked;  // the list it may come from changes below
  agents_.dismiss(session.id);
  Q_EMIT agentsChanged();
  // The app's id comes from a plugin's event: only a desktop-file id is looked up.
  if (DesktopEntries::isValidID(session.appBundleID)) services_.bringForward(session.appBundleID);
}

void AppModel::dismissWaitingAgents() {
  for (const auto& session : std::vector<AgentActivity::Session>(agents_.waiting)) agents_.dismiss(session.id);
  Q_EMIT agentsChanged();
}

void AppModel::listenForAgentRuns() {
  if (!services_.bus) return;
  auto engine = services_.engine.engine;
  // The bus keeps the handler: the handler must not keep the bus.
  std::weak_ptr<Bus> weakBus = services_.bus;
  QPointer<AppModel> self(this);
  subscriptions_.push_back(services_.bus->observe(
      std::string(AppInfo::agentRunRequest), main_, [self, engine, weakBus](std::string object) {
        auto bus = weakBus.lock();
        // An unreadable request gets no answer: the asker gives up at its own time limit.
        auto request = AgentRun::Request::decode(object);
        if (!self || !bus || !request) return;
        const Macro* named = findMacro(request->macro, self->macros_);
        self->spawn("answer an agent's run request",
                    answerAgentRun(engine, std::move(bus), std::move(*request),
                                   named ? std::optional<Macro>(*named) : std::nullopt));
      }));
}

asio::awaitable<void> AppModel::answerAgentRun(std::shared_ptr<Engine> engine, std::shared_ptr<Bus> bus,
                                               AgentRun::Request request, std::optional<Macro> macro) {
  AgentRun::Answer answer{request.request, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          std::string(AgentRun::noSuchMacro)};
  if (macro && !macro->allowsAgents) {
    answer.name = macro->name;
    answer.refused = std::string(AgentRun::notForAgents);
  } else if (macro) {
    answer = AgentRun::Answer::of(request.request, macro->name,
                                  co_await engine->runForAgent(macro->id, std::move(request.inputs)));
  }
  std::string text;
  try {
    text = answer.encode();
  } catch (const BrindletError&) {
    co_return;
  }
  bus->post(std::string(AppInfo::agentRunResponse), std::move(text));
}

}  // namespace brindlet
