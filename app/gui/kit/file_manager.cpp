/*
 * Turns a path into a file URL, sends it in a D-Bus call and leaves a watcher to deal with the
 * reply. The two public functions differ in the method they name and in the folder they fall back
 * on.
 */
#include "gui/kit/file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>

namespace brindlet {

namespace {

QUrl urlOf(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

// Asks the file manager to show `place` by `method`; opens `folder` where it can't.
void ask(const QString& method, const QUrl& place, const QUrl& folder) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    QDesktopServices::openUrl(folder);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), method);
  // The arguments are a list of URIs and a startup id. Encoding leaves only ASCII, a space
  // becoming %20, so Latin-1 loses nothing.
  call << QStringList{QString::fromLatin1(place.toEncoded())} << QString();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  // `folder` is captured by copy, because `ask` has returned by the time the reply comes.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher* done) {
    if (done->isError()) QDesktopServices::openUrl(folder);
    done->deleteLater();
  });
}

}  // namespace

void showInFileManager(const std::filesystem::path& folder) {
  ask(QStringLiteral("ShowFolders"), urlOf(folder), urlOf(folder));
}

void revealInFileManager(const std::filesystem::path& file) {
  ask(QStringLiteral("ShowItems"), urlOf(file), urlOf(file.parent_path()));
}

}  // namespace brindlet
