/*
 * Asks the session bus to show a folder and falls back to the desktop's own way of opening it,
 * both when there is no bus and when the call comes back with an error.
 */
#include "gui/settings/file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>

namespace brindlet {

void showInFileManager(const std::filesystem::path& folder) {
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(folder.string()));
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowFolders"));
  call << QStringList{url.toString()} << QString();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    QDesktopServices::openUrl(url);
    return;
  }
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  // The reply arrives after this function has returned, so url is captured by value and the
  // watcher deletes itself.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [url](QDBusPendingCallWatcher* done) {
    if (done->isError()) QDesktopServices::openUrl(url);
    done->deleteLater();
  });
}

}  // namespace brindlet
