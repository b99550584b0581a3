/*
 * Asks two session-bus services for single settings and connects slots to their change signals.
 * Both read functions build a method call and hand it to send, which returns at once and delivers
 * the unwrapped reply later from the event loop. An error drops the answer, apart from the
 * portal's unknown ReadOne, which leads to a second call with Read. Pending calls belong to the
 * caller's context object, so nothing is delivered once it is gone.
 */
#include "gui/theme/settings_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace brindlet::Theme::SettingsBus {

namespace {

const QString settingsService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString settingsPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString xfconfService = QStringLiteral("org.xfce.Xfconf");
const QString xfconfPath = QStringLiteral("/org/xfce/Xfconf");
const QString xfconfInterface = QStringLiteral("org.xfce.Xfconf");

using Answer = std::function<void(const QVariant&)>;

// Sends the call and hands its answer on; `failed` hears the error of one that failed.
void send(QObject& context, const QDBusMessage& call, Answer answer,
         std::function<void(const QDBusError&)> failed = {}) {
  auto bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // As a child of `context` the watcher dies with it, so the handlers, one of which holds a
  // reference to `context`, can't run after it.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &context);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context,
                   [answer = std::move(answer), failed = std::move(failed)](QDBusPendingCallWatcher* done) {
                     done->deleteLater();
                     // A reply that isn't a single variant counts as an error here too.
                     const QDBusPendingReply<QDBusVariant> reply = *done;
                     if (!reply.isError()) return answer(unwrapped(reply.value().variant()));
                     if (failed) failed(reply.error());
                   });
}

void askPortal(QObject& context, const QString& method, const QString& group, const QString& key, Answer answer) {
  QDBusMessage call = QDBusMessage::createMethodCall(settingsService, settingsPath, settingsInterface, method);
  call << group << key;
  const bool first = method == QLatin1String("ReadOne");
  send(context, call, answer, [&context, first, group, key, answer](const QDBusError& error) {
    // The second call passes Read, so `first` is false there and another UnknownMethod ends it: at
    // most two calls are sent.
    if (first && error.type() == QDBusError::UnknownMethod) askPortal(context, QStringLiteral("Read"), group, key, answer);
  });
}

}  // namespace

// Loops because the depth differs: send has taken one variant off, which leaves ReadOne's value
// bare and Read's with one more layer.
QVariant unwrapped(QVariant value) {
  while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  return value;
}

void readPortal(QObject& context, const QString& group, const QString& key, Answer answer) {
  askPortal(context, QStringLiteral("ReadOne"), group, key, std::move(answer));
}

void readXfconf(QObject& context, const QString& channel, const QString& property, Answer answer) {
  QDBusMessage call = QDBusMessage::createMethodCall(xfconfService, xfconfPath, xfconfInterface,
                                                     QStringLiteral("GetProperty"));
  call << channel << property;
  send(context, call, std::move(answer));
}

void followPortal(QObject& receiver, const char* slot) {
  QDBusConnection::sessionBus().connect(settingsService, settingsPath, settingsInterface, QStringLiteral("SettingChanged"),
                                        &receiver, slot);
}

void followXfconf(QObject& receiver, const QString& signal, const char* slot) {
  QDBusConnection::sessionBus().connect(xfconfService, xfconfPath, xfconfInterface, signal, &receiver, slot);
}

}  // namespace brindlet::Theme::SettingsBus
