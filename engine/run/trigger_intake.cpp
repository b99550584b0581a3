// Trigger intake: which macros an event starts, how pause, snooze and the per-macro rate limit
// refuse it, and the trigger values a run receives. Everything here runs to its end on the
// engine's strand without waiting, so the bookkeeping of one event is complete before the next
// is looked at.
#include <algorithm>
#include <chrono>

#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include "run/engine_core.h"
#include "text/text.h"

namespace brindlet {

namespace {

constexpr std::string_view followUpType = "macro";

std::chrono::duration<double> seconds(double count) { return std::chrono::duration<double>(count); }

// The macro a "macro" event comes from: the one whose id, as upper-case text, is its "macroID".
std::optional<Uuid> followUpSender(const TriggerEvent& event) {
  if (event.type() != followUpType) return std::nullopt;
  auto sender = event.payload().find("macroID");
  if (sender == event.payload().end()) return std::nullopt;
  const std::string text = sender->second.stringValue();
  std::optional<Uuid> id = Uuid::parse(text);
  if (!id || id->string() != text) return std::nullopt;
  return id;
}

bool declaresOutput(const TriggerDescriptor& descriptor, std::string_view key) {
  return std::any_of(descriptor.outputs.begin(), descriptor.outputs.end(),
                     [key](const OutputSpec& output) { return output.key == key; });
}

Value::Dict triggerValues(const TriggerEvent& event, const TriggerDescriptor& firing) {
  Value::Dict values = event.payload();
  values.insert_or_assign("type", event.type());
  values.insert_or_assign("@startedBy", firing.name);
  if (!declaresOutput(firing, "name")) values.insert_or_assign("name", firing.name);
  values.insert_or_assign("firedAt", iso8601String(event.date()));
  return values;
}

}  // namespace

void EngineCore::setMacros(std::vector<MacroRef> macros) {
  assertOnStrand();
  std::unordered_map<Uuid, MacroRef> next;
  for (MacroRef& macro : macros) {
    const Uuid id = macro->id;
    next.insert_or_assign(id, std::move(macro));
  }
  for (const auto& [id, macro] : next) {
    auto old = macros_.find(id);
    if (old == macros_.end() || (old->second != macro && !(*old->second == *macro))) {
      suspendedUntil_.erase(id);
      recentFires_.erase(id);
    }
  }
  macros_ = std::move(next);
  settingTemplates_.keepFor(macros_);

  indexTriggers();
}

void EngineCore::indexTriggers() {
  std::vector<MacroRef> macros;
  macros.reserve(macros_.size());
  for (const auto& [id, macro] : macros_) macros.push_back(macro);
  intake_ = TriggerIndex(macros, *registry_);
}

std::vector<Engine::RunTask> EngineCore::handle(const TriggerEvent& event) {
  assertOnStrand();
  std::vector<Engine::RunTask> started;
  // Only macros with a trigger of the event's type can take it, and of those only the ones its
  // key finds where the type has keys.
  const TriggerDefinition* definition = registry_->trigger(event.type());
  if (definition == nullptr) return started;
  const std::optional<Uuid> sender = followUpSender(event);
  const TriggerDescriptor& firing = definition->descriptor;
  const Value::Dict& payload = event.payload();
  const std::unique_ptr<const TriggerEventView> view = TriggerIndex::viewOf(payload, *definition);
  for (const TriggerIndex::Candidate* candidate : intake_.candidates(event.type(), payload, *definition)) {
    const MacroRef& macro = candidate->macro;
    if (sender && macro->id == *sender) continue;
    if (paused_ || (candidate->snoozedUntil && *candidate->snoozedUntil > event.date())) {
      holdIfMatching(*candidate, event, firing, view.get());
      continue;
    }
    const auto fires = [&payload, &view](const TriggerIndex::Match& matches) { return matches(payload, view.get()); };
    if (std::none_of(candidate->matches.begin(), candidate->matches.end(), fires) ||
        isSuspended(macro->id, event.date()) ||
        !admitFire(*macro, firing, event.date())) {
      continue;
    }

    started.push_back(spawn(strand(), [self = shared_from_this(), macro = macro, values = triggerValues(event, firing)](
                                         CancellationToken cancellation) -> asio::awaitable<std::optional<RunRecord>> {
      // A coroutine started on the strand it is started from runs at once; the run waits until
      // this event has been looked at by every macro (and so never runs inside handle()).
      co_await asio::post(self->strand(), asio::use_awaitable);
      co_return co_await self->triggered(macro, values, std::move(cancellation));
    }));
  }
  return started;
}

// Paused or snoozed: only the first trigger of the event's type is tested, and a match is
// recorded as held. The rate limit plays no part.
void EngineCore::holdIfMatching(const TriggerIndex::Candidate& candidate, const TriggerEvent& event,
                                const TriggerDescriptor& firing, const TriggerEventView* view) {
  if (event.type() == followUpType || !candidate.matches.front()(event.payload(), view)) return;
  sendEnded(*candidate.macro, firing.name, RunStatus::held,
            paused_ ? "All triggers are paused." : "It's snoozed.", event.date());
}

bool EngineCore::isSuspended(const Uuid& macroID, Timestamp at) {
  auto found = suspendedUntil_.find(macroID);
  if (found == suspendedUntil_.end()) return false;
  if (found->second > at) return true;
  suspendedUntil_.erase(found);
  return false;
}

bool EngineCore::admitFire(const Macro& macro, const TriggerDescriptor& firing, Timestamp at) {
  std::vector<Timestamp>& fires = recentFires_[macro.id];
  std::erase_if(fires, [at](Timestamp fire) { return at - fire >= seconds(Engine::rateLimit.window); });
  if (fires.size() < static_cast<std::size_t>(Engine::rateLimit.count)) {
    fires.push_back(at);
    return true;
  }
  fires.clear();
  suspendedUntil_.insert_or_assign(
      macro.id, at + std::chrono::duration_cast<Timestamp::duration>(seconds(Engine::rateLimit.suspension)));
  sendEnded(macro, firing.name, RunStatus::rateLimited,
            "Triggered too many times in a row. Its triggers are suspended for " +
                text::formatNumber(Engine::rateLimit.suspension) + " seconds.",
            at);
  return false;
}

}  // namespace brindlet
