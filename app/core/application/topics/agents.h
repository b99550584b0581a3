#pragma once
// Coding agents' sessions that wait for the person and when each agent was last heard, from the
// plugins' events; and AI agents' requests to run a macro, which the command line posts on the
// session bus and which are answered there, and their withdrawals, each of which stops the one run
// its request asked for. The activity has its own change signal.
//
// It lives on the main thread, beside the application object that owns it; the runs that the
// requests ask for run in the engine, and their answers are posted from the services' thread.
// The waits for sessions to go stale end with it.
#include <QObject>
#include <QPointer>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "agents/agent_activity.h"
#include "agents/agent_run.h"
#include "async/cancellation.h"
#include "core/application/feeds/macro_source.h"
#include "model/macro_index.h"
#include "root/application_services.h"

namespace brindlet {

class Agents final : public QObject {
  Q_OBJECT

 public:
  // `macros` is read as it is at each request.
  Agents(asio::any_io_executor mainThread, const ApplicationServices& services, const MacroSource& macros,
         QObject* parent = nullptr);
  ~Agents() override;
  Agents(const Agents&) = delete;
  Agents& operator=(const Agents&) = delete;

  const AgentActivity& activity() const { return activity_; }
  // When each agent was last heard, as the settings keep it; unreadable times are left out.
  void readLastHeard();
  // An event from a plugin: coding agents' sessions and when each agent was last heard.
  void note(const TriggerEvent& event);
  // An app brought to the front: its waiting agents' sessions are attended to.
  void appActivated(const TriggerEvent& event);
  // The person picked a waiting session: it is dismissed and its app brought forward.
  void attend(const AgentActivity::Session& session);
  void dismissWaiting();
  // Answers AI agents' requests to run a macro from now on: those heard before now first, then
  // each one heard, or, unless the services say the requests are handed in (`runRequestsHeld`),
  // each one posted on the services' bus.
  void listenForRuns();
  // A request's object, handed in from the connection that owns the application's name; kept
  // until listenForRuns when it comes before.
  void runRequested(std::string object);

 Q_SIGNALS:
  void activityChanged();

 private:
  void rememberWhenHeard();
  void answer(const std::string& object);
  static asio::awaitable<void> expire(QPointer<Agents> self);
  // Answers the request, then forgets its run (on the main thread).
  static asio::awaitable<void> answerAndForget(QPointer<Agents> self, std::shared_ptr<Engine> engine,
                                               std::shared_ptr<Bus> bus, AgentRun::Request request,
                                               std::optional<Macro> macro, CancellationToken withdrawal);

  asio::any_io_executor main_;
  const ApplicationServices& services_;
  const MacroSource& macros_;
  AgentActivity activity_;
  std::vector<BusSubscription> subscriptions_;
  bool answering_ = false;
  std::vector<std::string> heldRequests_;  // heard before listenForRuns
  // What withdraws each request whose run is under way or waits in its macro's queue.
  std::map<std::string, CancellationSource> agentRuns_;
  std::optional<MacroIndex> index_;        // over the list, made at a request after each change
  CancellationSource expiries_;  // the waits of `expire`
};

}  // namespace brindlet
