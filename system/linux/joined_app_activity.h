#pragma once
// Several sources of app events reported as one: each is watched with the same handler.
#include <memory>
#include <utility>
#include <vector>

#include "ports/app_activity.h"

namespace brindlet {

class JoinedAppActivity final : public AppActivity {
 public:
  explicit JoinedAppActivity(std::vector<std::shared_ptr<AppActivity>> sources)
      : sources_(std::move(sources)) {}

  void watch(asio::any_io_executor executor, std::function<void(AppEvent)> handler) override {
    for (const auto& source : sources_) source->watch(executor, handler);
  }

 private:
  std::vector<std::shared_ptr<AppActivity>> sources_;
};

}  // namespace brindlet
