#pragma once
// How the macro files' saves and removals ended, gathered on the saver's thread and handed to
// the main thread as one batch: the first outcome of a batch posts it, later ones join it.
#include <asio/any_io_executor.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/uuid.h"
#include "model/macro.h"
#include "stores/file_saver.h"

namespace brindlet {

struct SaveOutcome {
  std::uint64_t pass = 0;  // the synchronising pass that asked for it
  Uuid id;
  MacroRef written;   // the macro saved; null for a removal
  MacroRef previous;  // what was on disk before, if anything
  std::string what;               // "Couldn't save “Name”: ", to put before the reason
  std::optional<std::string> failure;
};

class SaveOutcomes : public std::enable_shared_from_this<SaveOutcomes> {
 public:
  using Apply = std::function<void(std::vector<SaveOutcome>)>;
  // `apply` runs on `main` with each batch.
  static std::shared_ptr<SaveOutcomes> create(asio::any_io_executor main, Apply apply);

  // The saver's callback for one request: it adds the outcome to the batch.
  FileSaver::Done recorder(SaveOutcome outcome);

 private:
  SaveOutcomes(asio::any_io_executor main, Apply apply) : main_(std::move(main)), apply_(std::move(apply)) {}
  void add(SaveOutcome outcome);

  asio::any_io_executor main_;
  Apply apply_;
  std::mutex lock_;
  std::vector<SaveOutcome> batch_;
  bool posted_ = false;
};

}  // namespace brindlet
