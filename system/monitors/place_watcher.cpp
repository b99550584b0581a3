/*
 * Decides whether to follow the location and turns fixes into arrival and departure events.
 * configure() stores the places and spawns decide(), which waits for the allowed accuracy and then
 * starts or stops updates; a change of availability runs configure() again with the same places.
 * Fixes go to located(), where each place's PlaceState judges the distance and may return an
 * event.
 */
#include "monitors/place_watcher.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <cmath>
#include <utility>

namespace brindlet {

std::shared_ptr<PlaceWatcher> PlaceWatcher::create(asio::any_io_executor executor,
                                                   std::shared_ptr<LocationService> location,
                                                   std::function<Timestamp()> now, Emit emit) {
  return std::shared_ptr<PlaceWatcher>(
      new PlaceWatcher(std::move(executor), std::move(location), std::move(now), std::move(emit)));
}

PlaceWatcher::PlaceWatcher(asio::any_io_executor executor,
                           std::shared_ptr<LocationService> location,
                           std::function<Timestamp()> now, Emit emit)
    : executor_(std::move(executor)),
      location_(std::move(location)),
      now_(std::move(now)),
      emit_(std::move(emit)) {}

void PlaceWatcher::configure(std::set<WatchedPlace> places) {
  places_ = std::move(places);
  // Forgets places no longer watched, so one added again later starts without an old inside or
  // outside state.
  std::erase_if(states_, [this](const auto& entry) {
    for (const WatchedPlace& place : places_) {
      if (place.key == entry.first) return false;
    }
    return true;
  });
  if (!location_) return;
  if (!watchingAvailability_) {
    watchingAvailability_ = true;
    location_->watchAvailability(executor_, [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->configure(self->places_);
    });
  }
  asio::co_spawn(executor_, decide(weak_from_this()), asio::detached);
}

asio::awaitable<void> PlaceWatcher::decide(std::weak_ptr<PlaceWatcher> weak) {
  std::shared_ptr<LocationService> location;
  // The strong reference ends with this statement, so the wait below doesn't keep the watcher
  // alive; the service is held separately because the wait uses it.
  if (auto self = weak.lock()) location = self->location_;
  if (!location) co_return;
  const std::optional<int> accuracy = co_await location->availableAccuracy();
  auto self = weak.lock();
  if (!self) co_return;
  const bool allowed = accuracy.value_or(0) > 0;
  // places_ is read after the wait, so a configure() that ran meanwhile is already taken into
  // account.
  if (allowed && !self->places_.empty()) {
    // Updates already running are left alone, so changing the places doesn't start them twice.
    if (!self->updating_) {
      location->startUpdates(self->executor_, [weak](LocationFix fix) {
        if (auto watcher = weak.lock()) watcher->located(fix);
      });
    }
    self->updating_ = true;
  } else {
    if (self->updating_) location->stopUpdates();
    self->updating_ = false;
  }
}

void PlaceWatcher::located(const LocationFix& fix) {
  // Dropped before any state is touched, so such a fix can't become a place's first reading.
  if (fix.accuracy < 0) return;
  const Geo::Coordinate here{fix.latitude, fix.longitude};
  for (const WatchedPlace& place : places_) {
    const double distance = Geo::distance(here, {place.latitude, place.longitude});
    // Creates the state on the first fix after a place is added.
    PlaceState& state = states_[place.key];
    if (auto event = state.update(distance, place.radius)) {
      emit_(TriggerEvent("location",
                         {{"event", std::move(*event)},
                          {"place", place.key},
                          {"distance", std::round(distance)}},
                         now_()));
    }
  }
}

}  // namespace brindlet
