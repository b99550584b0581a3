/*
 * Asks the login item questions on the saver's thread and brings the answers back to the Qt
 * thread. `read` and `set` both go through `ask`, which numbers each question; the shared `Reach`
 * lets a queued job find out that the state has gone.
 */
#include "core/settings/login_item_state.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include "base/brindlet_error.h"

namespace brindlet {

LoginItemState::LoginItemState(LoginItem& item, std::shared_ptr<FileSaver> saver, QObject* parent)
    : QObject(parent), reach_(std::make_shared<Reach>(item)), saver_(std::move(saver)) {}

LoginItemState::~LoginItemState() {
  const std::lock_guard guard(reach_->lock);
  reach_->item = nullptr;
}

void LoginItemState::read() {
  ask([](LoginItem&) { return std::optional<std::string>(); });
}

void LoginItemState::set(bool enabled) {
  enabled_ = enabled;
  ask([enabled](LoginItem& item) -> std::optional<std::string> {
    try {
      item.setEnabled(enabled);
      return std::nullopt;
    } catch (const BrindletError& error) {
      return error.description();
    }
  });
}

void LoginItemState::ask(std::function<std::optional<std::string>(LoginItem&)> work) {
  // If a read is question 1 and a switch follows as question 2, answer 1 is dropped on arrival and
  // can't flip the switch back.
  const int asking = ++asked_;
  saver_->run([self = QPointer<LoginItemState>(this), reach = reach_, work = std::move(work), asking] {
    const std::lock_guard guard(reach->lock);
    if (reach->item == nullptr) return;
    std::optional<std::string> failure = work(*reach->item);
    // Read after the work, so a failed switch reports the item's real state.
    const bool enabled = reach->item->isEnabled();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, asking, enabled, failure = std::move(failure)] {
          if (!self || asking != self->asked_) return;
          self->enabled_ = enabled;
          self->failure_ = failure;
          Q_EMIT self->changed();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace brindlet
