#pragma once
// The program's messages on the real session bus, through sd-bus.
#include <asio/any_io_executor.hpp>
#include <memory>

#include "bus/bus.h"

namespace brindlet {

// Connects to the session bus; its work runs on a strand of `executor`. Throws BrindletError
// with one sentence when there is no session bus.
std::shared_ptr<Bus> openSessionBus(asio::any_io_executor executor);

}  // namespace brindlet
