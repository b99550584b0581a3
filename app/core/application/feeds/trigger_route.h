#pragma once
// The way the services' trigger events take to the engine: straight from the thread that
// raised them, never through the main thread, so a busy window delays no trigger. The engine
// is set once it is assembled; the application object hears of the events it cares about
// beside this route.
#include <asio/any_io_executor.hpp>
#include <functional>
#include <memory>
#include <mutex>

#include "catalogue/hotkey.h"
#include "run/engine.h"

namespace brindlet {

class TriggerRoute {
 public:
  // Events are handed to `engine` from tasks on `executor` (the services' thread); `now` dates
  // the events made here.
  void connect(std::shared_ptr<Engine> engine, asio::any_io_executor executor, std::function<Timestamp()> now);
  // May be called on any thread; an event before the engine is connected goes nowhere.
  void handle(TriggerEvent event) const;
  // A registered shortcut was pressed for the trigger: a "hotkey" event.
  void hotkeyPressed(const Uuid& triggerID, const Hotkey& hotkey) const;

 private:
  mutable std::mutex lock_;
  std::shared_ptr<Engine> engine_;
  asio::any_io_executor executor_;
  std::function<Timestamp()> now_;
};

}  // namespace brindlet
