#pragma once
// A service of the test's own on its private session bus: it owns a well-known name, answers
// the method calls to one object with the handler the test gives (a handler that returns 0
// leaves the call unanswered, and the bus answers "unknown method"), and sends signals from
// that object. It runs on the test's io_context (single-threaded), like the client under test.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "bus/sd_bus_connection.h"

namespace brindlet::testing {

class FakeBusService {
 public:
  using Handler = std::function<int(sd_bus_message* call)>;

  FakeBusService(asio::io_context& io, std::string name, std::string path, Handler handler)
      : path_(std::move(path)), handler_(std::move(handler)) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0 || sd_bus_request_name(bus, name.c_str(), 0) < 0) {
      ADD_FAILURE() << "couldn't own " << name;
    }
    connection_ = SdBusConnection::adopt(bus, io.get_executor());
    asio::post(connection_->strand(), [this] {
      sd_bus_add_object(connection_->bus(), &slot_, path_.c_str(), &FakeBusService::handle, this);
      connection_->wake();
    });
  }
  ~FakeBusService() { sd_bus_slot_unref(slot_); }
  FakeBusService(const FakeBusService&) = delete;
  FakeBusService& operator=(const FakeBusService&) = delete;

  // Runs work on the service's strand with its connection and object path (to send signals
  // with sd_bus_emit_signal).
  void onStrand(std::function<void(sd_bus* bus, const std::string& path)> work) {
    asio::post(connection_->strand(), [this, work = std::move(work)] {
      work(connection_->bus(), path_);
      connection_->wake();
    });
  }

 private:
  static int handle(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return static_cast<FakeBusService*>(userdata)->handler_(call);
  }

  std::string path_;
  Handler handler_;
  std::shared_ptr<SdBusConnection> connection_;
  sd_bus_slot* slot_ = nullptr;
};

}  // namespace brindlet::testing
