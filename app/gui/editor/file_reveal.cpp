/*
 * Asks the desktop's file manager over D-Bus to show a file in its folder, and opens just the
 * folder when there is no session bus or the call fails. It returns without waiting for the
 * answer.
 */
#include "gui/editor/file_reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>

namespace brindlet {

void revealInFileManager(const std::filesystem::path& file) {
  const QUrl fileUrl = QUrl::fromLocalFile(QString::fromStdString(file.string()));
  const QUrl folderUrl = QUrl::fromLocalFile(QString::fromStdString(file.parent_path().string()));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    QDesktopServices::openUrl(folderUrl);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{fileUrl.toString()} << QString();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  // The reply arrives after the function has returned, so the folder is captured by value, and the
  // watcher, which has no parent, deletes itself.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folderUrl](QDBusPendingCallWatcher* done) {
    if (done->isError()) QDesktopServices::openUrl(folderUrl);
    done->deleteLater();
  });
}

}  // namespace brindlet
