/*
 * Keeps the system's grabs equal to the map last given and turns a press number back into an id
 * and its hotkey. registerHotkeys() works through registerLocked(), which rebuilds numbers, ids
 * and refusals together; pressed() looks the number up under the same mutex. The owner's callbacks
 * run after the mutex is released, because it isn't recursive and an owner registering again from
 * one would block itself.
 */
#include "monitors/hotkey_manager.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "base/app_info.h"

namespace brindlet {

std::shared_ptr<HotkeyManager> HotkeyManager::create(std::shared_ptr<HotkeyGrabs> grabs,
                                                     asio::any_io_executor executor,
                                                     OnPress onPress, OnProblem onProblem) {
  // The constructor is private, which rules out make_shared; shared ownership is needed for
  // weak_from_this() in registerLocked().
  return std::shared_ptr<HotkeyManager>(new HotkeyManager(
      std::move(grabs), std::move(executor), std::move(onPress), std::move(onProblem)));
}

HotkeyManager::HotkeyManager(std::shared_ptr<HotkeyGrabs> grabs, asio::any_io_executor executor,
                             OnPress onPress, OnProblem onProblem)
    : grabs_(std::move(grabs)),
      executor_(std::move(executor)),
      onPress_(std::move(onPress)),
      onProblem_(std::move(onProblem)) {}

std::string HotkeyManager::unavailableSentence() {
  return std::string(AppInfo::name) +
         " can only use keyboard shortcuts on an X11 desktop, so shortcuts won't start macros "
         "here.";
}

std::string HotkeyManager::conflictSentence(const Hotkey& hotkey) {
  // Hotkeys without a display text share one sentence, so sayConflict() prints it once for all of
  // them.
  const std::string keys = hotkey.display.empty() ? std::string("of a macro") : hotkey.shown();
  return "The keyboard shortcut " + keys + " is already taken by another program, so it won't start its macro.\n";
}

void HotkeyManager::sayConflict(const Hotkey& hotkey) {
  // Once for the combination, whichever ids ask for it: the first-run guide tries a shortcut out
  // under an id of its own before the macro it makes takes the shortcut over.
  std::string sentence = conflictSentence(hotkey);
  if (!saidConflicts_.insert(sentence).second) return;
  std::fwrite(sentence.data(), 1, sentence.size(), stderr);
  std::fflush(stderr);
}

std::vector<Uuid> HotkeyManager::registerHotkeys(const std::map<Uuid, Hotkey>& hotkeys) {
  bool report = false;
  std::vector<Uuid> refused;
  {
    std::lock_guard lock(mutex_);
    refused = registerLocked(hotkeys);
    if (!hotkeys.empty() && !reportedProblem_ && !grabs_->available()) {
      reportedProblem_ = report = true;
    }
  }
  // Outside the lock: the owner may register again from its handler.
  if (report && onProblem_) onProblem_(unavailableSentence());
  return refused;
}

std::vector<Uuid> HotkeyManager::registerLocked(const std::map<Uuid, Hotkey>& hotkeys) {
  // Before the first registration both are empty, so an empty map returns here without starting
  // the watch.
  if (hotkeys == current_) return refused_;
  if (!watching_) {
    watching_ = true;
    grabs_->watch(executor_, [weak = weak_from_this()](unsigned number) {
      if (auto manager = weak.lock()) manager->pressed(number);
    });
  }
  grabs_->ungrabAll();
  ids_.clear();
  refused_.clear();
  current_ = hotkeys;
  unsigned number = 1;
  // A refused hotkey leaves its number to the next one: if the second of three is refused, the
  // first gets 1 and the third gets 2.
  for (const auto& [id, hotkey] : hotkeys) {
    if (grabs_->grab(number, hotkey)) {
      ids_.emplace(number, id);
      ++number;
    } else {
      refused_.push_back(id);
      // Without any shortcuts on the desktop, registerHotkeys() reports that once instead of a
      // conflict for each hotkey.
      if (grabs_->available()) sayConflict(hotkey);
    }
  }
  return refused_;
}

void HotkeyManager::pressed(unsigned number) {
  std::optional<std::pair<Uuid, Hotkey>> found;
  {
    std::lock_guard lock(mutex_);
    const auto id = ids_.find(number);
    // A press can arrive after a new registration has dropped its number; it is ignored.
    if (id == ids_.end()) return;
    const auto hotkey = current_.find(id->second);
    if (hotkey == current_.end()) return;
    // Copied, because current_ may be replaced as soon as the lock is released.
    found.emplace(hotkey->first, hotkey->second);
  }
  onPress_(found->first, found->second);
}

}  // namespace brindlet
