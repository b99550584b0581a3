#include "gui/tray/tray.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <chrono>

#include "gui/mark/mark.h"
#include "gui/theme/colors.h"
#include "desktop/x11_session.h"
#include "gui/tray/menu_filler.h"

namespace brindlet {

namespace {

constexpr std::string_view showTimerKey = "showTimerInMenuBar";
const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
constexpr auto hostCheckEvery = std::chrono::milliseconds(250);
constexpr int hostAnswerWithin = 1000;  // milliseconds
// The icon's state when the application starts: not paused, no agent waiting.
constexpr std::pair<bool, bool> markAtStart{false, false};

// The question Qt asks before it sends icons to a StatusNotifierWatcher: whether a host is
// registered there.
QDBusMessage hostQuestion() {
  QDBusMessage ask = QDBusMessage::createMethodCall(watcherName, QStringLiteral("/StatusNotifierWatcher"),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  ask << watcherName << QStringLiteral("IsStatusNotifierHostRegistered");
  return ask;
}

bool saysAHostRuns(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

// Asked while the application starts, before the event loop runs.
bool statusNotifierHostRuns() {
  return saysAHostRuns(QDBusConnection::sessionBus().call(hostQuestion(), QDBus::Block, hostAnswerWithin));
}

// The icon's colour: the panel it sits in follows the desktop's colour scheme (light until the
// desktop says), whatever appearance the windows were given.
QRgb panelInk(const Theme::DesktopPreferences* desktop) {
  const bool dark = desktop != nullptr && desktop->prefersDark();
  return Theme::color(Theme::Semantic::primaryText, dark ? Theme::Appearance::dark : Theme::Appearance::light).rgba();
}

bool xembedTrayRuns() {
  const std::unique_ptr<X11Session> session = openX11Session();
  return session && session->hasTrayManager();
}

}  // namespace

Tray::Tray(AppModel& model, Actions actions, std::shared_ptr<UserDefaults> defaults, QObject* parent,
           std::unique_ptr<QSystemTrayIcon> shownAtStart, Theme::DesktopPreferences* desktop)
    : QObject(parent), model_(model), agents_(model.agents()), timers_(model.timers()), session_(model.session()), offers_(model.offers()), questions_(model.questions()), actions_(std::move(actions)), defaults_(std::move(defaults)),
      desktop_(desktop), icon_(std::move(shownAtStart)) {
  // A change is shown once the signal that reported it has returned: a click's own action may
  // change the state that rebuilds the menu holding it.
  refreshSoon_.setSingleShot(true);
  refreshSoon_.setInterval(0);
  connect(&refreshSoon_, &QTimer::timeout, this, &Tray::refresh);
  const auto soon = [this] { refreshSoon_.start(); };
  connect(&agents_, &Agents::activityChanged, this, soon);
  connect(&timers_, &RunningTimers::runningChanged, this, soon);
  connect(&timers_, &RunningTimers::countdownChanged, this, soon);
  connect(&model_, &AppModel::macrosChanged, this, soon);
  connect(&session_, &SessionState::isPausedChanged, this, soon);
  connect(&offers_, &Offers::waitingImportsChanged, this, soon);
  if (desktop_) connect(desktop_, &Theme::DesktopPreferences::changed, this, &Tray::refreshMark);
  // Relative times are as of the moment the menu opens.
  connect(&menu_, &QMenu::aboutToShow, this, &Tray::refresh);
  hostCheck_.setInterval(hostCheckEvery);
  connect(&hostCheck_, &QTimer::timeout, this, &Tray::showOnceAHostRuns);
  // Filled once the event loop runs: a menu of many macros takes a while, and the icon can be
  // shown before it.
  refreshSoon_.start();
  if (icon_) {
    shownMark_ = std::tuple(markAtStart.first, markAtStart.second, panelInk(nullptr));
    refreshMark();
    giveMenu();
    takeClicks();
  }
}

std::unique_ptr<QSystemTrayIcon> Tray::showAtStart() {
  if (!statusNotifierHostRuns() && !xembedTrayRuns()) return nullptr;
  auto icon = std::make_unique<QSystemTrayIcon>(
      Mark::menuBarImage(markAtStart.first, markAtStart.second, QColor::fromRgba(panelInk(nullptr))));
  icon->setToolTip(Mark::menuBarDescription(markAtStart.first, markAtStart.second));
  icon->show();
  return icon;
}

bool Tray::show() {
  if (!icon_ && (statusNotifierHostRuns() || xembedTrayRuns())) makeIcon();
  if (icon_ && QSystemTrayIcon::isSystemTrayAvailable()) return true;
  watchForWatcher();
  return false;
}

void Tray::makeIcon() {
  icon_ = std::make_unique<QSystemTrayIcon>();
  shownMark_.reset();
  refreshMark();
  icon_->show();
  giveMenu();
  takeClicks();
}

// A click shows the menu, as a panel that reads the item's ItemIsMenu does itself; an
// activation the panel sends (a middle click, or a left click where it reads no ItemIsMenu)
// opens the editor window.
void Tray::takeClicks() {
  const auto openEditor = [this] {
    if (actions_.openEditor) actions_.openEditor();
  };
  connect(icon_.get(), &QSystemTrayIcon::activated, this, [this, openEditor](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) menu_.popup(QCursor::pos());
    if (reason == QSystemTrayIcon::MiddleClick) openEditor();
  });
  item_ = StatusNotifierItem::takeOver({.activate = openEditor, .contextMenu = [this](QPoint at) { menu_.popup(at); }},
                                       itemLook());
}

bool Tray::needsAttention() const {
  return !agents_.activity().waiting.empty() || !offers_.waitingImports().empty();
}

StatusNotifierItem::Look Tray::itemLook() const {
  const bool paused = session_.isPaused();
  const bool waiting = !agents_.activity().waiting.empty();
  return {.iconName = QString::fromStdString(Mark::symbolicIconName(paused, waiting)),
          .icon = icon_ ? icon_->icon() : QIcon(),
          .toolTip = toolTip_,
          .needsAttention = needsAttention()};
}

// Handed over once the icon has registered with the tray, which asks for the menu only when the
// event loop runs again: the tray's copy of a menu of many macros takes a while to make.
void Tray::giveMenu() {
  refreshMenu();
  icon_->setContextMenu(&menu_);
  refreshSoon_.stop();  // both are current: the pending refresh would only describe the menu again
}

// A watcher that appears is asked for its host until one is registered.
void Tray::watchForWatcher() {
  if (watcherWatch_) return;
  watcherWatch_ = std::make_unique<QDBusServiceWatcher>(watcherName, QDBusConnection::sessionBus(),
                                                        QDBusServiceWatcher::WatchForOwnerChange);
  connect(watcherWatch_.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] {
    hostCheck_.start();
    showOnceAHostRuns();
  });
  connect(watcherWatch_.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] { hostCheck_.stop(); });
}

// The watcher is asked without waiting, one question at a time; the icon is made when an answer
// says a host is registered.
void Tray::showOnceAHostRuns() {
  if (icon_ || hostAsked_) return;
  hostAsked_ = true;
  auto* answer =
      new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(hostQuestion(), hostAnswerWithin), this);
  connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    hostAsked_ = false;
    if (icon_ || !saysAHostRuns(call->reply())) return;
    hostCheck_.stop();
    makeIcon();
  });
}

void Tray::setReadyUpdate(std::optional<std::string> version) {
  readyUpdate_ = std::move(version);
  refresh();
}

std::vector<TrayMenu::Item> Tray::describe() const {
  return TrayMenu::build({.waiting = agents_.activity().waiting,
                          .timers = timers_.running(),
                          .macros = model_.macros(),
                          .folders = questions_.folders(),
                          .isPaused = session_.isPaused(),
                          .readyUpdate = readyUpdate_},
                         std::chrono::system_clock::now());
}

void Tray::refresh() {
  refreshMenu();
  refreshMark();
}

void Tray::refreshMenu() {
  std::vector<TrayMenu::Item> items = describe();
  if (items == shown_) return;
  TrayMenu::fill(menu_, items, [this](const TrayMenu::Item& item, bool checked) { choose(item, checked); });
  shown_ = std::move(items);
}

void Tray::refreshMark() {
  const bool paused = session_.isPaused();
  const bool waiting = !agents_.activity().waiting.empty();
  const QRgb ink = panelInk(desktop_);
  if (icon_ && shownMark_ != std::tuple(paused, waiting, ink)) {
    icon_->setIcon(Mark::menuBarImage(paused, waiting, QColor::fromRgba(ink)));
    shownMark_ = std::tuple(paused, waiting, ink);
  }
  toolTip_ = Mark::menuBarDescription(paused, waiting);
  if (const auto& countdown = timers_.countdown(); countdown && defaults_->boolValue(showTimerKey, true)) {
    toolTip_ += QStringLiteral(" \u00B7 ") + QString::fromStdString(*countdown);
  }
  if (icon_ && icon_->toolTip() != toolTip_) icon_->setToolTip(toolTip_);
  if (item_) item_->show(itemLook());
}

void Tray::choose(const TrayMenu::Item& item, bool checked) {
  using TrayMenu::Action;
  switch (item.action) {
    case Action::attend:
      for (const auto& session : agents_.activity().waiting) {
        if (session.id == item.argument) {
          agents_.attend(session);
          break;
        }
      }
      break;
    case Action::clearWaiting:
      agents_.dismissWaiting();
      break;
    case Action::stopTimer:
      // Handed to the event loop: the menu doesn't wait for the timer service.
      QTimer::singleShot(0, &model_, [timers = &timers_, name = item.argument] { timers->stop(name); });
      break;
    case Action::runMacro:
      if (const auto id = Uuid::parse(item.argument); id && actions_.run) actions_.run(*id);
      break;
    case Action::quickRun:
      if (actions_.quickRun) actions_.quickRun();
      break;
    case Action::pause:
      session_.setPaused(checked);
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
