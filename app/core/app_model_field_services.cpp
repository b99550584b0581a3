// What the settings' fields ask of the computer: where it is, and a sound's preview. Both run on
// the services' thread, never this one.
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
