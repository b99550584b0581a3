#pragma once
// Where the computer is now, once, for the place setting's "Use Where I Am Now": one lookup
// at a time, whose answer ("52.37000, 4.89000", or nothing) settles every lookup that waits
// for it. Runs on the executor it is given; a lookup in flight holds it weakly.
#include <asio/any_io_executor.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ports/location_service.h"

namespace brindlet {

class CurrentLocation : public std::enable_shared_from_this<CurrentLocation> {
 public:
  using Completion = std::function<void(std::optional<std::string>)>;

  static std::shared_ptr<CurrentLocation> create(asio::any_io_executor executor,
                                                 std::shared_ptr<LocationService> location);

  void find(Completion completion);

 private:
  CurrentLocation(asio::any_io_executor executor, std::shared_ptr<LocationService> location)
      : executor_(std::move(executor)), location_(std::move(location)) {}
  static asio::awaitable<void> lookUp(std::weak_ptr<CurrentLocation> weak);
  void finish(std::optional<std::string> text);

  asio::any_io_executor executor_;
  std::shared_ptr<LocationService> location_;
  std::vector<Completion> waiting_;
};

}  // namespace brindlet
