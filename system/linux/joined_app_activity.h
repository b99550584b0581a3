#pragma once
// Several sources of app events reported as one: each is watched with the same handler. Two
// sources may see the same start or end (an app unit and the app's first window): an app's
// "launched" or "quit" is passed on only when the last of the two passed on for that app was
// the other one.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ports/app_activity.h"

namespace brindlet {

class JoinedAppActivity final : public AppActivity {
 public:
  explicit JoinedAppActivity(std::vector<std::shared_ptr<AppActivity>> sources)
      : sources_(std::move(sources)) {}

  void watch(asio::any_io_executor executor, std::function<void(AppEvent)> handler) override {
    // Every source reports on the one executor.
    auto last = std::make_shared<std::map<std::string, std::string>>();
    auto once = [last, handler = std::move(handler)](AppEvent event) {
      if (event.event == "launched" || event.event == "quit") {
        const std::string app = event.bundleID.empty() ? "name:" + event.appName : event.bundleID;
        std::string& previous = (*last)[app];
        if (previous == event.event) return;
        previous = event.event;
      }
      handler(std::move(event));
    };
    for (const auto& source : sources_) source->watch(executor, once);
  }

 private:
  std::vector<std::shared_ptr<AppActivity>> sources_;
};

}  // namespace brindlet
