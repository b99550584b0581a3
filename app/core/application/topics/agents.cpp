// A waiting session is forgotten once it is stale; a run request that names no macro, or one
// not open to agents, is answered with the refusal, and an unreadable one not at all.
#include "core/application/topics/agents.h"

#include <asio/this_coro.hpp>
#include <utility>

#include "agents/agent_run.h"
#include "apps/desktop_entries.h"
#include "async/cancellation.h"
#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "core/detached_task.h"

namespace brindlet {

namespace {

// One second past the time after which a waiting session counts as stale.
constexpr auto expiryDelay = AgentActivity::stale + std::chrono::seconds(1);

// The macro is the one the request names in the list, if any.
asio::awaitable<void> answerAgentRun(std::shared_ptr<Engine> engine, std::shared_ptr<Bus> bus,
                                     AgentRun::Request request, std::optional<Macro> macro,
                                     CancellationToken withdrawal) {
  AgentRun::Answer answer{request.request, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          std::string(AgentRun::noSuchMacro)};
  if (macro && !macro->allowsAgents) {
    answer.name = macro->name;
    answer.refused = std::string(AgentRun::notForAgents);
  } else if (macro) {
    const std::optional<RunRecord> record =
        co_await engine->runForAgent(macro->id, std::move(request.inputs), std::move(withdrawal));
    answer = AgentRun::Answer::of(request.request, macro->name, record);
  }
  std::string text;
  try {
    text = answer.encode();
  } catch (const BrindletError&) {
    co_return;
  }
  bus->post(std::string(AppInfo::agentRunResponse), std::move(text));
}

}  // namespace

Agents::Agents(asio::any_io_executor mainThread, const ApplicationServices& services, const MacroSource& macros,
               QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), services_(services), macros_(macros) {
  connect(&macros_, &MacroSource::macrosChanged, this, [this] { index_.reset(); });
}

Agents::~Agents() { expiries_.cancel(); }

// Every value must be a number of seconds since 1970.
void Agents::readLastHeard() {
  const auto heard = services_.stores.defaults->value(AgentActivity::lastHeardKey);
  if (!heard || !heard->isDict()) return;
  std::map<std::string, Timestamp> lastHeard;
  for (const auto& [agent, seconds] : *heard->dictPayload()) {
    const double* number = seconds.numberPayload();
    if (number == nullptr) return;
    lastHeard[agent] =
        Timestamp(std::chrono::duration_cast<Timestamp::duration>(std::chrono::duration<double>(*number)));
  }
  activity_ = AgentActivity(std::move(lastHeard));
}

void Agents::note(const TriggerEvent& event) {
  if (!activity_.note(event.type(), event.payload(), event.date())) return;
  Q_EMIT activityChanged();
  rememberWhenHeard();
  startDetached(main_, "forget agents' finished sessions", expire(QPointer<Agents>(this)));
}

void Agents::rememberWhenHeard() {
  Value::Dict heard;
  for (const auto& [agent, date] : activity_.lastHeard) {
    heard[agent] = Value(std::chrono::duration<double>(date.time_since_epoch()).count());
  }
  try {
    services_.stores.defaults->set(AgentActivity::lastHeardKey, Value(std::move(heard)));
  } catch (const BrindletError&) {
    // The settings file can't be written: the times are remembered until the next start only.
  }
}

asio::awaitable<void> Agents::expire(QPointer<Agents> self) {
  if (!self) co_return;
  auto sleep = self->services_.sleepCountingSuspend;
  const CancellationToken token = self->expiries_.token();
  try {
    co_await sleep(expiryDelay, token);
  } catch (const CancelledError&) {
    co_return;  // the agents are gone
  }
  if (!self) co_return;
  self->activity_.expire(self->services_.now());
  Q_EMIT self->activityChanged();
}

void Agents::appActivated(const TriggerEvent& event) {
  const auto app = event.payload().find("bundleID");
  if (app == event.payload().end()) return;
  activity_.attended(app->second.stringValue());
  Q_EMIT activityChanged();
}

void Agents::attend(const AgentActivity::Session& picked) {
  const AgentActivity::Session session = picked;  // the list it may come from changes below
  activity_.dismiss(session.id);
  Q_EMIT activityChanged();
  // The app's id comes from a plugin's event: only a desktop-file id is looked up.
  if (DesktopEntries::isValidID(session.appBundleID)) services_.bringForward(session.appBundleID);
}

void Agents::dismissWaiting() {
  for (const auto& session : std::vector<AgentActivity::Session>(activity_.waiting)) activity_.dismiss(session.id);
  Q_EMIT activityChanged();
}

void Agents::listenForRuns() {
  answering_ = true;
  for (const std::string& object : std::exchange(heldRequests_, {})) answer(object);
  if (!services_.bus || services_.runRequestsHeld) return;
  QPointer<Agents> self(this);
  subscriptions_.push_back(services_.bus->observe(std::string(AppInfo::agentRunRequest), main_,
                                                  [self](std::string object) {
                                                    if (self) self->answer(object);
                                                  }));
}

void Agents::runRequested(std::string object) {
  if (!answering_) return heldRequests_.push_back(std::move(object));
  answer(object);
}

void Agents::answer(const std::string& object) {
  // An unreadable request gets no answer: the asker gives up at its own time limit.
  if (const std::optional<AgentRun::Stop> stop = AgentRun::Stop::decode(object)) {
    // Only the run that request asked for, while it waits for its turn or goes; the macro's
    // other runs, the person's or other askers', go on.
    const auto asked = agentRuns_.find(stop->request);
    if (asked != agentRuns_.end()) asked->second.cancel();
    return;
  }
  auto request = AgentRun::Request::decode(object);
  if (!services_.bus || !request) return;
  if (!index_) index_.emplace(macros_.macros());
  const Macro* named = index_->find(request->macro);
  std::optional<Macro> macro = named ? std::optional<Macro>(*named) : std::nullopt;
  CancellationSource withdrawal;
  if (macro) agentRuns_.insert_or_assign(request->request, withdrawal);
  startDetached(main_, "answer an agent's run request",
                answerAndForget(QPointer<Agents>(this), services_.engine.engine, services_.bus, std::move(*request),
                                std::move(macro), withdrawal.token()));
}

asio::awaitable<void> Agents::answerAndForget(QPointer<Agents> self, std::shared_ptr<Engine> engine,
                                              std::shared_ptr<Bus> bus, AgentRun::Request request,
                                              std::optional<Macro> macro, CancellationToken withdrawal) {
  const std::string id = request.request;
  auto answered = answerAgentRun(std::move(engine), std::move(bus), std::move(request), std::move(macro),
                                 std::move(withdrawal));
  co_await std::move(answered);
  if (self) self->agentRuns_.erase(id);
}

}  // namespace brindlet
