/*
 * Sets the application-wide cursor flash time from the application's state, through one follower
 * object that the application owns.
 */
#include "gui/kit/cursor_blink.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace brindlet::Kit {

namespace {

constexpr const char* followerName = "brindletCursorBlink";

class BlinkFollower final : public QObject {
 public:
  // The starting flash time is read before follow first runs, since follow may set it to 0.
  explicit BlinkFollower(QGuiApplication& application)
      : QObject(&application), flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
    setObjectName(QString::fromLatin1(followerName));
    connect(&application, &QGuiApplication::applicationStateChanged, this, &BlinkFollower::follow);
    follow(QGuiApplication::applicationState());
  }

 private:
  // The fields that blink hear the change of the flash time and start or stop their timers.
  void follow(Qt::ApplicationState state) const {
    // Qt takes 0 as no blinking.
    QGuiApplication::styleHints()->setCursorFlashTime(state == Qt::ApplicationActive ? flashTime_ : 0);
  }

  int flashTime_;
};

}  // namespace

void blinkOnlyWhenActive(QGuiApplication& application) {
  // A second follower made while the application is inactive would read 0 as its starting time and
  // never bring the blinking back.
  if (application.findChild<BlinkFollower*>(QString::fromLatin1(followerName), Qt::FindDirectChildrenOnly) != nullptr) return;
  new BlinkFollower(application);
}

}  // namespace brindlet::Kit
