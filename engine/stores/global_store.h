#pragma once
// Global variables: named values every macro can read and write, kept in "globals.json" across
// runs and restarts. A serialised service (async/serial_service.h): each operation runs on the
// store's strand as one uninterrupted step, callers await the operations from any executor, and
// the file is written by its saver, off the strand. Owned through std::shared_ptr.
//
// Readers see a change at once; the file follows: a change is written `writeDelay` after the
// first of a burst of changes, with whatever came since, so that a dictionary of megabytes is
// not written out again for each change. writeNow() and the store's end write what waits.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "async/serial_service.h"
#include "model/value.h"
#include "stores/file_saver.h"
#include "stores/json_object_size.h"

namespace brindlet {

class GlobalStore : public SerialService, public std::enable_shared_from_this<GlobalStore> {
 public:
  // Told the whole dictionary after every change, inside the store's operation: it must hand
  // the values on and never wait for the store.
  using Listener = std::function<void(const Value::Dict& values)>;

  // Loads the file when one is given (a file that is not one JSON object reads as no globals,
  // and is set aside as JsonFile::load says); without one the store lives in memory only.
  explicit GlobalStore(asio::any_io_executor executor, std::optional<SavedFile> file = std::nullopt,
                       std::chrono::milliseconds writeDelay = std::chrono::seconds(1));
  // Writes the change still waiting, if any (the store is the last to hold the values).
  ~GlobalStore();

  asio::awaitable<void> setOnChange(Listener listener);
  asio::awaitable<Value::Dict> all();
  // The globals of those names that exist, under the names they are kept by.
  asio::awaitable<Value::Dict> some(std::vector<std::string> names);
  asio::awaitable<std::optional<Value>> get(std::string name);
  // A value equal to the one the name holds changes nothing: no write, no listener. A change
  // that would make the file larger than can be read back throws BrindletError and changes
  // nothing (replaceAll alike).
  asio::awaitable<void> set(std::string name, Value value);
  asio::awaitable<void> remove(std::string name);
  asio::awaitable<void> replaceAll(Value::Dict values);
  // Hands the change still waiting to the saver now, as at a quit.
  asio::awaitable<void> writeNow();

 private:
  // Refuses a file too large to read back (the caller undoes the change), asks for the write
  // and tells the listener.
  void changed();
  void write();
  static asio::awaitable<void> writeAfter(std::weak_ptr<GlobalStore> store, std::chrono::milliseconds delay);

  const std::optional<SavedFile> file_;
  const std::chrono::milliseconds writeDelay_;
  Value::Dict values_;
  JsonObjectSize fileBytes_;  // the length of the file's text for values_
  bool writeWaiting_ = false;
  Listener onChange_;
};

}  // namespace brindlet
