/*
 * Runs its work on the services' executor so that the main thread doesn't wait for it. Both
 * lookups wrap the caller's callback in a `deliver` that posts the result back to the main
 * executor, where it is dropped if this object is gone. The sound preview reports nothing back,
 * and a service that isn't there means an empty answer or no sound.
 */
#include "core/application/topics/field_lookups.h"

#include <QPointer>

#include <asio/co_spawn.hpp>
#include <asio/post.hpp>

namespace brindlet {

FieldLookups::FieldLookups(asio::any_io_executor mainThread, const ApplicationServices& services, QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), services_(services) {}

void FieldLookups::findLocation(std::function<void(std::optional<std::string>)> answer) {
  // The answer may come after the object is gone.
  auto deliver = [main = main_, self = QPointer<FieldLookups>(this),
                  answer = std::move(answer)](std::optional<std::string> place) {
    asio::post(main, [self, answer, place = std::move(place)] {
      if (self) answer(place);
    });
  };
  // Even this empty answer is posted, so the callback never runs inside this call.
  if (!services_.currentLocation) return deliver(std::nullopt);
  asio::post(services_.executor, [location = services_.currentLocation, deliver = std::move(deliver)] {
    location->find(deliver);
  });
}

void FieldLookups::findDevices(DeviceKind kind, std::function<void(std::vector<std::string>)> answer) {
  // The exception is ignored: a read that throws delivers the empty list that comes with it.
  auto deliver = [main = main_, self = QPointer<FieldLookups>(this),
                  answer = std::move(answer)](std::exception_ptr, std::vector<std::string> names) {
    asio::post(main, [self, answer, names = std::move(names)] {
      if (self) answer(names);
    });
  };
  if (!services_.deviceNames) return deliver(nullptr, {});
  asio::co_spawn(services_.executor, [read = services_.deviceNames, kind] { return read(kind); }, std::move(deliver));
}

void FieldLookups::previewSound(std::string sound) {
  if (!services_.playSound) return;
  asio::post(services_.executor, [play = services_.playSound, sound = std::move(sound)] {
    try {
      play(sound);
    } catch (const std::exception&) {
      // A preview that can't be played plays nothing.
    }
  });
}

}  // namespace brindlet
