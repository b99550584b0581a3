// What the settings' fields ask of the computer: where it is, the devices present, and a sound's
// preview. They run on the services' thread, never this one.
#include <asio/co_spawn.hpp>
#include <asio/post.hpp>

#include "core/app_model.h"

namespace brindlet {

void AppModel::findLocation(std::function<void(std::optional<std::string>)> answer) {
  // The answer may come after the object is gone.
  auto deliver = [main = main_, self = QPointer<AppModel>(this),
                  answer = std::move(answer)](std::optional<std::string> place) {
    asio::post(main, [self, answer, place = std::move(place)] {
      if (self) answer(place);
    });
  };
  if (!services_.currentLocation) return deliver(std::nullopt);
  asio::post(services_.executor, [location = services_.currentLocation, deliver = std::move(deliver)] {
    location->find(deliver);
  });
}

void AppModel::findDevices(DeviceKind kind, std::function<void(std::vector<std::string>)> answer) {
  auto deliver = [main = main_, self = QPointer<AppModel>(this),
                  answer = std::move(answer)](std::exception_ptr, std::vector<std::string> names) {
    asio::post(main, [self, answer, names = std::move(names)] {
      if (self) answer(names);
    });
  };
  if (!services_.deviceNames) return deliver(nullptr, {});
  asio::co_spawn(services_.executor, [read = services_.deviceNames, kind] { return read(kind); }, std::move(deliver));
}

void AppModel::previewSound(std::string sound) {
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
