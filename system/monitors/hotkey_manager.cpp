#include "monitors/hotkey_manager.h"

#include <optional>
#include <utility>

namespace brindlet {

std::shared_ptr<HotkeyManager> HotkeyManager::create(std::shared_ptr<HotkeyGrabs> grabs,
                                                     asio::any_io_executor executor,
                                                     OnPress onPress) {
  return std::shared_ptr<HotkeyManager>(
      new HotkeyManager(std::move(grabs), std::move(executor), std::move(onPress)));
}

HotkeyManager::HotkeyManager(std::shared_ptr<HotkeyGrabs> grabs, asio::any_io_executor executor,
                             OnPress onPress)
    : grabs_(std::move(grabs)), executor_(std::move(executor)), onPress_(std::move(onPress)) {}

std::vector<Uuid> HotkeyManager::registerHotkeys(const std::map<Uuid, Hotkey>& hotkeys) {
  std::lock_guard lock(mutex_);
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
  for (const auto& [id, hotkey] : hotkeys) {
    if (grabs_->grab(number, hotkey)) {
      ids_.emplace(number, id);
      ++number;
    } else {
      refused_.push_back(id);
    }
  }
  return refused_;
}

void HotkeyManager::pressed(unsigned number) {
  std::optional<std::pair<Uuid, Hotkey>> found;
  {
    std::lock_guard lock(mutex_);
    const auto id = ids_.find(number);
    if (id == ids_.end()) return;
    const auto hotkey = current_.find(id->second);
    if (hotkey == current_.end()) return;
    found.emplace(hotkey->first, hotkey->second);
  }
  onPress_(found->first, found->second);
}

}  // namespace brindlet
