#pragma once
// The composition root: the one place that decides which implementation serves each outside
// service, and that builds the engine with its registry, stores and services. The command-line
// commands, the application and the tests all build through it; tests hand in fakes in place
// of any service.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <asio/any_io_executor.hpp>

#include "catalogue/registry.h"
#include "run/engine.h"
#include "services/services.h"
#include "stores/file_saver.h"
#include "stores/global_store.h"
#include "stores/last_events.h"
#include "stores/timer_center.h"

namespace brindlet {

// The engine and the stores it owns, as assembled.
struct EngineAssembly {
  std::shared_ptr<const Services> services;
  std::shared_ptr<FileSaver> saver;
  std::shared_ptr<GlobalStore> globals;
  std::shared_ptr<TimerCenter> timers;
  std::shared_ptr<LastEvents> lastEvents;
  std::shared_ptr<Engine> engine;
};

}  // namespace brindlet

namespace brindlet::Composition {

// The program's own services: programs run as child processes, HTTP through the curl module
// (loaded on the first request), the system clock.
std::shared_ptr<const Services> systemServices();

// Where the engine's stores keep their files: none keeps the stores in memory only.
struct StoreFiles {
  std::filesystem::path globals;
  std::filesystem::path timers;
  std::filesystem::path lastEvents;

  // The support folder's files (AppInfo).
  static StoreFiles standard();
};

struct EngineOptions {
  std::optional<StoreFiles> files;
  // How the named timers tell time and wait; the system's by default.
  TimerCenter::Clock timerClock = TimerCenter::Clock::system();
  // Writes and removes the stores' files; atomic replacement and plain removal by default.
  FileSaver::Writer writer = FileSaver::atomicWriter();
  FileSaver::Remover remover = FileSaver::plainRemover();
  // Hears that a store's file couldn't be read and was set aside; without it such a file is
  // only read, and replaced by the store's next save.
  UnreadableFile::Tell unreadable = {};
  // Hears that a store's file couldn't be saved ("Couldn't save the timers: …", and so for the
  // global variables and the last events), once for a run of failed saves of that file, on the
  // saver's thread; may be empty. The saver keeps a failed save and writes it again after its
  // next save that works, and at FileSaver::retryFailed (a quit).
  std::function<void(std::string)> saveFailed = {};
};

// An engine on `executor` with the registry, the services and stores as the options say.
EngineAssembly assembleEngine(asio::any_io_executor executor, Registry registry,
                              std::shared_ptr<const Services> services, EngineOptions options = {});

}  // namespace brindlet::Composition
