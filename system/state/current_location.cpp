/*
 * Answers requests for the current place, letting requests that arrive during a lookup share its
 * result. find queues the completion and starts lookUp only for the first one; finish then empties
 * the queue and calls them all.
 */
#include "state/current_location.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <utility>

#include "builtins/helpers/places.h"

namespace brindlet {

std::shared_ptr<CurrentLocation> CurrentLocation::create(asio::any_io_executor executor,
                                                         std::shared_ptr<LocationService> location) {
  return std::shared_ptr<CurrentLocation>(
      new CurrentLocation(std::move(executor), std::move(location)));
}

void CurrentLocation::find(Completion completion) {
  waiting_.push_back(std::move(completion));
  if (waiting_.size() > 1) return;  // the lookup in flight answers this one too
  asio::co_spawn(executor_, lookUp(weak_from_this()), asio::detached);
}

asio::awaitable<void> CurrentLocation::lookUp(std::weak_ptr<CurrentLocation> weak) {
  std::shared_ptr<LocationService> location;
  // The service is copied out and the strong pointer dropped before the wait, so a slow lookup
  // doesn't keep this object alive. If it is gone afterwards, its completions are never called.
  if (auto self = weak.lock()) location = self->location_;
  std::optional<LocationFix> fix;
  if (location) fix = co_await location->currentFix();
  auto self = weak.lock();
  if (!self) co_return;
  std::optional<std::string> text;
  if (fix) text = Geo::text({fix->latitude, fix->longitude});
  self->finish(std::move(text));
}

void CurrentLocation::finish(std::optional<std::string> text) {
  // Emptied before the calls, so a completion that calls find starts a new lookup instead of
  // growing the vector being walked.
  std::vector<Completion> waiting = std::exchange(waiting_, {});
  for (Completion& completion : waiting) completion(text);
}

}  // namespace brindlet
