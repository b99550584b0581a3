/*
 * Asks the running application over the session bus to run a macro, and turns whatever ends the
 * wait into text, an error and an exit status. Two routes lead there: ask() is a coroutine over a
 * full bus client, serving runMacro and runNamed, while runNamedOverWire speaks the bus's own
 * protocol and blocks. Both send the request under a fresh random id, take only an answer that
 * carries that id, and word it through outcomeOf. In ask() several events compete to settle one
 * shared wait, so the listeners have to stand before the request is posted.
 */
#include "cli/authoring/agent_run.h"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "agents/agent_run.h"
#include "async/one_shot.h"
#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "bus/session_bus.h"
#include "bus/wire_signal.h"
#include "console/visible_text.h"
#include "text/text.h"

namespace brindlet::AuthoringCLI {

namespace {

// The macro's name on one line: the outcome is printed, and its name comes from outside.
std::string inQuotes(const std::string& name) { return "\u201C" + console::oneLine(name) + "\u201D"; }

Outcome notRunning() {
  return Outcome{"", std::string(AppInfo::name) + " isn't running, so nothing can be run.", 1};
}

Outcome notRun(const std::string& name) {
  return Outcome{"", inQuotes(name) + " wasn't run: it's switched off, or all triggers are paused.", 1};
}

Outcome notForAgents(const std::string& name) {
  return Outcome{"",
                 inQuotes(name) +
                     " isn't one agents can run. The person can allow it in the macro's "
                     "settings: \u201CAgents can run this macro\u201D.",
                 1};
}

// Nothing when the application has no such macro.
std::optional<Outcome> outcomeOf(const std::optional<AgentRun::Answer>& answer, const std::string& shown,
                                 double timeout) {
  // Running out of time gives status 0, because the request did go out and the macro may still
  // finish. The seconds are cut to a whole number: 90.0 reads as 90 and 2.7 as 2.
  if (!answer) {
    return Outcome{inQuotes(shown) + " was asked to run and hasn't finished after " +
                       std::to_string(static_cast<long long>(timeout)) +
                       " seconds. It may still be running.\n",
                   "", 0};
  }
  const std::string name = answer->name.value_or(shown);
  // Refusals are tested before the status, since an answer without a status is taken below to mean
  // the macro is off or paused. The empty result leaves the wording to the caller.
  if (answer->refused == AgentRun::noSuchMacro) return std::nullopt;
  if (answer->refused == AgentRun::notForAgents) return notForAgents(name);
  if (!answer->status) return notRun(name);
  if (*answer->status == "success") {
    std::string text = inQuotes(name) + " ran to the end.";
    if (answer->returned) text += " It returned: " + *answer->returned;
    return Outcome{text + "\n", "", 0};
  }
  if (*answer->status == "dropped") {
    return Outcome{"", inQuotes(name) + " is already running, so this was ignored.", 1};
  }
  // Without an error text the status word itself is shown, so a status not handled above still
  // reaches the reader.
  return Outcome{"", inQuotes(name) + " didn't finish: " + text::withFullStop(answer->error.value_or(*answer->status)),
                 1};
}

// Used when a message can't be encoded or flushed. Its status 70 sets it apart from the 1 given
// for a refusal, a failed run or an absent application.
Outcome couldntAsk() { return Outcome{"", "Couldn't ask.", 70}; }

Outcome quitBefore(const std::string& name) {
  return Outcome{"", std::string(AppInfo::name) + " quit before " + inQuotes(name) + " finished.", 1};
}

// How the wait for the answer ended: with the answer, with nothing (the timeout, a withdrawal),
// or with the application gone from the bus.
struct Heard {
  // Empty both after a timeout and after a withdrawal; ask() tells the two apart by looking at the
  // cancellation token.
  std::optional<AgentRun::Answer> answer;
  bool applicationLeft = false;
};

Outcome withdrawn(const std::string& name) { return Outcome{"", inQuotes(name) + " was stopped.", 1}; }

// Asks the application on the bus to run the macro the text names, calling it `shown` until
// its answer gives the macro's own name; withdraws the request when `cancellation` comes first.
asio::awaitable<std::optional<Outcome>> ask(std::shared_ptr<Bus> bus, std::string macro, std::string shown,
                                            Value::Dict inputs, double timeout, CancellationToken cancellation) {
  // The random id picks this request's answer out of others on the same signal, and a later Stop
  // names the run by it.
  const AgentRun::Request request{Uuid::random().string(), std::move(macro), std::move(inputs)};
  std::string message;
  try {
    message = request.encode();
  } catch (const BrindletError&) {
    co_return couldntAsk();
  }

  // Whichever of the answer, the application's leaving, the timer and the withdrawal comes first
  // settles the wait; the others are ignored.
  auto executor = co_await asio::this_coro::executor;
  auto wait = makeOneShot<Heard>(Heard{});
  // Shared because each callback below keeps its own reference, so one that runs late still finds
  // the completer alive.
  auto settle = std::make_shared<OneShotCompleter<Heard>>(std::move(wait.completer));
  // Observed before the request goes out, so an answer that comes back at once is not missed.
  BusSubscription answers = bus->observe(
      std::string(AppInfo::agentRunResponse), executor,
      [settle, id = request.request](std::string object) {
        auto answer = AgentRun::Answer::decode(object);
        if (answer && answer->request == id) settle->complete(Heard{std::move(answer)});
      });
  const std::string application(AppInfo::bundleID);
  BusSubscription owner = bus->observeOwner(application, executor, [settle](bool hasOwner) {
    // Only losing the owner ends the wait; a report that the name has one changes nothing.
    if (!hasOwner) settle->complete(Heard{std::nullopt, true});
  });
  // Asked once the leaving is watched: an application gone before then is not waited for.
  bool running = false;
  try {
    running = co_await bus->nameHasOwner(application);
  } catch (const BrindletError&) {
  }
  if (!running) co_return notRunning();
  bus->post(std::string(AppInfo::agentRunRequest), message);
  try {
    co_await bus->flush();
  } catch (const BrindletError&) {
    co_return couldntAsk();
  }
  // Started after the flush, so the time spent sending the request doesn't count against the
  // timeout.
  asio::steady_timer timer(executor, std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(timeout)));
  // Cancelling the timer also calls this handler, but with an error, and that must not pass for a
  // timeout.
  timer.async_wait([settle](std::error_code error) {
    if (!error) settle->complete(Heard{});
  });
  // Cancelled from another thread: the wait is settled on this one.
  const CancellationRegistration withdrawal = cancellation.onCancel([executor, settle] {
    asio::post(executor, [settle] { settle->complete(Heard{}); });
  });
  const Heard heard = co_await std::move(wait.value);
  answers.reset();
  owner.reset();
  timer.cancel();
  // Tested first because a departure leaves the answer empty too, and would otherwise be reported
  // as a timeout.
  if (heard.applicationLeft) co_return quitBefore(shown);
  const std::optional<AgentRun::Answer>& answer = heard.answer;
  // An answer that arrived before the cancellation still counts, and no Stop is sent for it.
  if (!answer && cancellation.isCancelled()) {
    bus->post(std::string(AppInfo::agentRunRequest), AgentRun::Stop{request.request}.encode());
    try {
      co_await bus->flush();
    } catch (const BrindletError&) {
      co_return couldntAsk();
    }
    co_return withdrawn(shown);
  }
  co_return outcomeOf(answer, shown, timeout);
}

}  // namespace

// A bus that can't be opened and a failed query both count as not running, so the caller has a
// single null check. The connection given back is the one to ask over.
asio::awaitable<std::shared_ptr<Bus>> runningApplication() {
  const auto executor = co_await asio::this_coro::executor;
  std::shared_ptr<Bus> bus;
  try {
    bus = openSessionBus(executor);
  } catch (const BrindletError&) {
    co_return nullptr;
  }
  bool running = false;
  try {
    const std::string application(AppInfo::bundleID);
    running = co_await bus->nameHasOwner(application);
  } catch (const BrindletError&) {
  }
  co_return running ? bus : nullptr;
}

asio::awaitable<Outcome> runMacro(Macro macro, Value::Dict inputs, double timeout, CancellationToken cancellation) {
  std::shared_ptr<Bus> bus;
  if (macro.allowsAgents) {
    const auto executor = co_await asio::this_coro::executor;
    try {
      bus = openSessionBus(executor);
    } catch (const BrindletError&) {
      co_return notRunning();
    }
  }
  // For a macro closed to agents the bus is still null here. The overload tests that permission
  // before the bus, so the reason given is the refusal and not an absent application.
  co_return co_await runMacro(std::move(bus), std::move(macro), std::move(inputs), timeout, std::move(cancellation));
}

asio::awaitable<Outcome> runMacro(std::shared_ptr<Bus> bus, Macro macro, Value::Dict inputs,
                                  double timeout, CancellationToken cancellation) {
  if (!macro.allowsAgents) co_return notForAgents(macro.name);
  if (!bus) co_return notRunning();
  // An application that doesn't know the macro doesn't run it.
  std::string id = macro.id.string();
  // Copied, not moved, because the name is needed again below if the application doesn't know the
  // macro. The request itself carries the id, so a macro sharing the name can't be run instead.
  std::string shown = macro.name;
  std::optional<Outcome> outcome =
      co_await ask(std::move(bus), std::move(id), std::move(shown), std::move(inputs), timeout, std::move(cancellation));
  co_return outcome ? std::move(*outcome) : notRun(macro.name);
}

asio::awaitable<std::optional<Outcome>> runNamed(std::shared_ptr<Bus> bus, std::string idOrName,
                                                 Value::Dict inputs, double timeout) {
  // Copied in a statement of its own: the order in which call arguments are evaluated isn't fixed,
  // so copying beside the move could read an emptied string.
  std::string shown = idOrName;
  CancellationToken uncancelled;
  std::optional<Outcome> outcome =
      co_await ask(std::move(bus), std::move(idOrName), std::move(shown), std::move(inputs), timeout, std::move(uncancelled));
  co_return outcome;
}

WireRun runNamedOverWire(const std::string& idOrName, const Value::Dict& inputs, double timeout) {
  const AgentRun::Request request{Uuid::random().string(), idOrName, inputs};
  std::string message;
  try {
    message = request.encode();
  } catch (const BrindletError&) {
    // Reported as asked although nothing was sent, so the caller prints this outcome and doesn't
    // try the same request through the full client.
    return {WireRun::Kind::asked, couldntAsk()};
  }
  // One fixed point in time for the whole exchange, sending included, whereas ask() starts its
  // timer only after the flush.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeout));
  const auto ours = [&request](std::string_view object) {
    const std::optional<AgentRun::Answer> answer = AgentRun::Answer::decode(object);
    return answer && answer->request == request.request;
  };
  const WireSignal::Asked asked = WireSignal::ask(AppInfo::bundleID, AppInfo::agentRunRequest, message,
                                                  AppInfo::agentRunResponse, ours, deadline);
  switch (asked.kind) {
    case WireSignal::Asked::Kind::answered:
      // The exchange hands back the raw text, so it is decoded a second time. The outcome is empty
      // when the application has no such macro, even though the kind is `asked`.
      return {WireRun::Kind::asked, outcomeOf(AgentRun::Answer::decode(asked.object), idOrName, timeout)};
    case WireSignal::Asked::Kind::late:
      return {WireRun::Kind::asked, outcomeOf(std::nullopt, idOrName, timeout)};
    case WireSignal::Asked::Kind::left:
      return {WireRun::Kind::asked, quitBefore(idOrName)};
    case WireSignal::Asked::Kind::unsure:
      // Counts as asked so that the caller doesn't repeat the request by the other route, which
      // could run the macro twice.
      return {WireRun::Kind::asked, couldntAsk()};
    case WireSignal::Asked::Kind::nobody:
      return {WireRun::Kind::notRunning};
    case WireSignal::Asked::Kind::unreachable:
      break;
  }
  // The one result after which the caller may ask again through the full client.
  return {WireRun::Kind::unreachable};
}

}  // namespace brindlet::AuthoringCLI
