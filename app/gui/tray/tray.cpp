#include "gui/tray/tray.h"

#include <QApplication>

#include <chrono>

#include "gui/mark/mark.h"
#include "gui/tray/menu_filler.h"

namespace brindlet {

namespace {

constexpr std::string_view showTimerKey = "showTimerInMenuBar";

}  // namespace

Tray::Tray(AppModel& model, Actions actions, std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), model_(model), actions_(std::move(actions)), defaults_(std::move(defaults)) {
  // A change is shown once the signal that reported it has returned: a click's own action may
  // change the state that rebuilds the menu holding it.
  refreshSoon_.setSingleShot(true);
  refreshSoon_.setInterval(0);
  connect(&refreshSoon_, &QTimer::timeout, this, &Tray::refresh);
  const auto soon = [this] { refreshSoon_.start(); };
  connect(&model_, &AppModel::agentsChanged, this, soon);
  connect(&model_, &AppModel::timersChanged, this, soon);
  connect(&model_, &AppModel::timerCountdownChanged, this, soon);
  connect(&model_, &AppModel::macrosChanged, this, soon);
  connect(&model_, &AppModel::isPausedChanged, this, soon);
  // Relative times are as of the moment the menu opens.
  connect(&menu_, &QMenu::aboutToShow, this, &Tray::refresh);
  icon_.setContextMenu(&menu_);
  refresh();
}

bool Tray::show() {
  icon_.show();
  return QSystemTrayIcon::isSystemTrayAvailable();
}

std::vector<TrayMenu::Item> Tray::describe() const {
  return TrayMenu::build({.waiting = model_.agents().waiting,
                          .timers = model_.timers(),
                          .macros = model_.macros(),
                          .folders = model_.folders(),
                          .isPaused = model_.isPaused()},
                         std::chrono::system_clock::now());
}

void Tray::refresh() {
  std::vector<TrayMenu::Item> items = describe();
  if (items != shown_) {
    TrayMenu::fill(menu_, items, [this](const TrayMenu::Item& item, bool checked) { choose(item, checked); });
    shown_ = std::move(items);
  }
  const bool paused = model_.isPaused();
  const bool waiting = !model_.agents().waiting.empty();
  if (shownMark_ != std::pair(paused, waiting)) {
    icon_.setIcon(Mark::menuBarImage(paused, waiting));
    shownMark_ = std::pair(paused, waiting);
  }
  QString tip = Mark::menuBarDescription(paused, waiting);
  if (const auto& countdown = model_.timerCountdown(); countdown && defaults_->boolValue(showTimerKey, true)) {
    tip += QStringLiteral(" \u00B7 ") + QString::fromStdString(*countdown);
  }
  if (icon_.toolTip() != tip) icon_.setToolTip(tip);
}

void Tray::choose(const TrayMenu::Item& item, bool checked) {
  using TrayMenu::Action;
  switch (item.action) {
    case Action::attend:
      for (const auto& session : model_.agents().waiting) {
        if (session.id == item.argument) {
          model_.attend(session);
          break;
        }
      }
      break;
    case Action::clearWaiting:
      model_.dismissWaitingAgents();
      break;
    case Action::stopTimer:
      // Handed to the event loop: the menu doesn't wait for the timer service.
      QTimer::singleShot(0, &model_, [model = &model_, name = item.argument] { model->stopTimer(name); });
      break;
    case Action::runMacro:
      if (const auto id = Uuid::parse(item.argument); id && actions_.run) actions_.run(*id);
      break;
    case Action::quickRun:
      if (actions_.quickRun) actions_.quickRun();
      break;
    case Action::pause:
      model_.setPaused(checked);
      break;
    case Action::openEditor:
      if (actions_.openEditor) actions_.openEditor();
      break;
    case Action::openSettings:
      if (actions_.openSettings) actions_.openSettings();
      break;
    case Action::installUpdate:
      if (actions_.installUpdate) actions_.installUpdate();
      break;
    case Action::quit:
      if (actions_.quit) actions_.quit();
      break;
    case Action::none:
      break;
  }
}

}  // namespace brindlet
