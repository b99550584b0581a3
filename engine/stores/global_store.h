#pragma once
// Global variables: named values every macro can read and write, kept in "globals.json" across
// runs and restarts. A serialised service (async/serial_service.h): each operation runs on the
// store's strand as one uninterrupted step, callers await the operations from any executor, and
// the file is written by its saver, off the strand. Owned through std::shared_ptr.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "async/serial_service.h"
#include "model/value.h"
#include "stores/file_saver.h"

namespace brindlet {

class GlobalStore : public SerialService, public std::enable_shared_from_this<GlobalStore> {
 public:
  // Told the whole dictionary after every change, inside the store's operation: it must hand
  // the values on and never wait for the store.
  using Listener = std::function<void(const Value::Dict& values)>;

  // Loads the file when one is given (a file that is not one JSON object reads as no globals,
  // and is set aside as JsonFile::load says); without one the store lives in memory only.
  explicit GlobalStore(asio::any_io_executor executor, std::optional<SavedFile> file = std::nullopt);

  asio::awaitable<void> setOnChange(Listener listener);
  asio::awaitable<Value::Dict> all();
  asio::awaitable<std::optional<Value>> get(std::string name);
  // A value equal to the one the name holds changes nothing: no write, no listener. A change
  // that would make the file larger than can be read back throws BrindletError and changes
  // nothing (replaceAll alike).
  asio::awaitable<void> set(std::string name, Value value);
  asio::awaitable<void> remove(std::string name);
  asio::awaitable<void> replaceAll(Value::Dict values);

 private:
  void changed();

  const std::optional<SavedFile> file_;
  Value::Dict values_;
  Listener onChange_;
};

}  // namespace brindlet
