#pragma once
// Global variables: named values every macro can read and write, kept in "globals.json" across
// runs and restarts. A serialised service (async/serial_service.h): each operation runs on the
// store's strand as one uninterrupted step, callers await the operations from any executor, and
// the file is written by its saver, off the strand. Owned through std::shared_ptr.
//
// Readers see a change at once, and the file follows at once: a change starts a write when none
// is under way, and the changes made while one is are written together right after it, so a
// burst costs a few writes rather than one for each change (a dictionary of megabytes is not
// written out again for each). A change's operation ends once the change is in memory and
// asked to be written; written() ends once it is on disk, for a caller about to act on it
// outside. A failed write is told to the file's `done` and leaves the values in memory; the
// saver keeps it (FileSaver::IfFailed::kept) until the next change's write takes its place.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/steady_timer.hpp>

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
  explicit GlobalStore(asio::any_io_executor executor, std::optional<SavedFile> file = std::nullopt);
  // Hands the values still unwritten to the saver, if any (the store is the last to hold them).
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
  // Ends once every change made before it was asked is in a write that has ended (well or not).
  asio::awaitable<void> written();
  // Hands the changes waiting for the write under way to the saver now, without waiting for
  // that write, as at a quit.
  asio::awaitable<void> writeNow();

 private:
  // Refuses a file too large to read back (the caller undoes the change), starts the write
  // unless one is under way, and tells the listener.
  void changed();
  // Hands the values as they are now to the saver.
  void write();
  // Hears on the strand that the write of the changes up to `upTo` ended.
  void writeEnded(std::uint64_t upTo);
  // written() on the strand.
  asio::awaitable<void> onDisk();

  const std::optional<SavedFile> file_;
  Value::Dict values_;
  JsonObjectSize fileBytes_;  // the length of the file's text for values_
  // Changes are counted; a write holds the changes up to the count when it was handed over.
  std::uint64_t changes_ = 0;
  std::uint64_t handedOver_ = 0;  // the changes in the latest write handed to the saver
  std::uint64_t ended_ = 0;       // the changes in the latest write that has ended
  // Cancelled, and made anew, whenever a write ends: those waiting in written() look again.
  std::shared_ptr<asio::steady_timer> writeEnded_;
  Listener onChange_;
};

}  // namespace brindlet
