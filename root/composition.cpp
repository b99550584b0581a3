/*
 * Builds the process-wide services and puts the engine together with its stores. The order in
 * assembleEngine matters: the saver comes first, then the three stores that write through it, and
 * last the engine, which shares the same store and service pointers that the returned assembly
 * holds. Callers can therefore reach a store directly and see the engine's own state.
 */
#include "root/composition.h"

#include <chrono>

#include "base/app_info.h"
#include "http/on_demand_http_client.h"
#include "root/reported_once.h"

namespace brindlet::Composition {

std::shared_ptr<const Services> systemServices() {
  return std::make_shared<const Services>(Services{
      .processes = std::make_shared<ProcessRunner>(),
      .http = std::make_shared<OnDemandHttpClient>(),
      .clock = [] { return std::chrono::system_clock::now(); },
  });
}

StoreFiles StoreFiles::standard() {
  return {.globals = AppInfo::globalsFile(), .timers = AppInfo::timersFile(), .lastEvents = AppInfo::lastEventsFile()};
}

EngineAssembly assembleEngine(asio::any_io_executor executor, Registry registry,
                              std::shared_ptr<const Services> services, EngineOptions options) {
  EngineAssembly parts;
  parts.services = std::move(services);
  // Must be set before `saved` is first called, because each SavedFile copies this pointer; a
  // store built earlier would hold a null saver.
  parts.saver = std::make_shared<FileSaver>(std::move(options.writer), std::move(options.remover));
  // Each file's failed saves are told once for a run of them.
  const auto saved = [&](const std::filesystem::path StoreFiles::*file, std::string what) -> std::optional<SavedFile> {
    // Without files the store gets no SavedFile at all, which keeps it in memory.
    if (!options.files) return std::nullopt;
    // The pointer to member picks the path, so `&StoreFiles::timers` yields the timers path in
    // `options.files`.
    return SavedFile{.path = (*options.files).*file,
                     .saver = parts.saver,
                     .done = reportedOnce(std::move(what), options.saveFailed),
                     .unreadable = options.unreadable};
  };
  parts.globals = std::make_shared<GlobalStore>(executor, saved(&StoreFiles::globals, "the global variables"));
  parts.timers = TimerCenter::make(executor, saved(&StoreFiles::timers, "the timers"), std::move(options.timerClock));
  parts.lastEvents = std::make_shared<LastEvents>(saved(&StoreFiles::lastEvents, "the last events"));
  parts.engine = std::make_shared<Engine>(executor, std::move(registry), parts.globals, parts.timers,
                                          parts.lastEvents, parts.services);
  return parts;
}

}  // namespace brindlet::Composition
