#pragma once
// The global keyboard shortcuts: the whole map of hotkeys the application wants, registered
// with the system under numbers 1, 2, … in the map's order (numbers are used up only by the
// hotkeys the system took), and each press reported with the id it was registered for. Where
// the desktop has no shortcuts at all, the first registration of any hotkey says so in one
// sentence. A hotkey the system refuses on a desktop with shortcuts (another program holds the
// combination) is said once on standard error, until its combination changes.
//
// registerHotkeys() runs on the owner's thread and presses arrive on the executor given at
// creation: the state is shared between the two and guarded by a mutex.
#include <asio/any_io_executor.hpp>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/uuid.h"
#include "catalogue/hotkey.h"
#include "ports/hotkey_grabs.h"

namespace brindlet {

class HotkeyManager : public std::enable_shared_from_this<HotkeyManager> {
 public:
  using OnPress = std::function<void(Uuid, Hotkey)>;
  using OnProblem = std::function<void(std::string)>;

  static std::shared_ptr<HotkeyManager> create(std::shared_ptr<HotkeyGrabs> grabs,
                                               asio::any_io_executor executor, OnPress onPress,
                                               OnProblem onProblem);

  // Makes exactly these hotkeys the registered ones and gives the ids whose hotkey the system
  // refused. The same map again changes nothing and gives the refusals of the registration
  // that made it.
  std::vector<Uuid> registerHotkeys(const std::map<Uuid, Hotkey>& hotkeys);

  static std::string unavailableSentence();

 private:
  HotkeyManager(std::shared_ptr<HotkeyGrabs> grabs, asio::any_io_executor executor,
                OnPress onPress, OnProblem onProblem);
  std::vector<Uuid> registerLocked(const std::map<Uuid, Hotkey>& hotkeys);  // under the mutex
  void pressed(unsigned number);
  static std::string conflictSentence(const Hotkey& hotkey);
  void sayConflict(const Hotkey& hotkey);  // under the mutex

  std::shared_ptr<HotkeyGrabs> grabs_;
  asio::any_io_executor executor_;
  OnPress onPress_;
  OnProblem onProblem_;

  std::mutex mutex_;
  bool watching_ = false;
  std::map<unsigned, Uuid> ids_;       // registration number -> id
  std::map<Uuid, Hotkey> current_;     // the last map given, in full
  std::vector<Uuid> refused_;          // what the system refused of it
  bool reportedProblem_ = false;
  std::set<std::string> saidConflicts_;  // the sentences said, each once
};

}  // namespace brindlet
