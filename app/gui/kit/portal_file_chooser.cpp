#include "gui/kit/portal_file_chooser.h"

#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <utility>

namespace brindlet {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// A filter as the portal takes it: its name and its patterns, each (0, glob).
using Patterns = QList<std::pair<uint, QString>>;
using Filters = QList<std::pair<QString, Patterns>>;

// The portal's window identifier of the window a choice opens over: "x11:" and its id in
// hexadecimal on X11; none elsewhere (a Wayland window would first have to be exported).
QString parentWindowOf(QWidget* over) {
  if (over == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  return QStringLiteral("x11:") + QString::number(over->window()->winId(), 16);
}

// The path the portal gives the request for `token`: the sender's unique name without its
// ":" and with "_" for each ".", as the portal's documentation spells it out.
QString requestPath(const QDBusConnection& bus, const QString& token) {
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

}  // namespace

// One question to the portal, from the call to its Response signal. It belongs to the window
// the choice opens over, so a window that goes takes its question with it, unanswered.
class PortalQuestion final : public QObject {
  Q_OBJECT

 public:
  PortalQuestion(QWidget* over, FileChooser::Answer answer, std::function<void()> instead)
      : QObject(over), answer_(std::move(answer)), instead_(std::move(instead)) {}

  void ask(const QString& method, const QString& title, QVariantMap options) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
      giveUp();
      return;
    }
    static int asked = 0;
    const QString token = QStringLiteral("brindlet") + QString::number(++asked);
    // Listened for before asking, so an answer that comes at once isn't missed.
    listen(bus, requestPath(bus, token));
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath,
                                                       QStringLiteral("org.freedesktop.portal.FileChooser"), method);
    call << parentWindowOf(qobject_cast<QWidget*>(parent())) << title << options;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, bus](QDBusPendingCallWatcher* done) mutable {
      done->deleteLater();
      const QDBusPendingReply<QDBusObjectPath> reply = *done;
      if (reply.isError()) {
        giveUp();
        return;
      }
      // An older portal makes a path of its own.
      if (reply.value().path() != listened_) listen(bus, reply.value().path());
    });
  }

 public Q_SLOTS:
  void response(uint code, const QVariantMap& results) {
    std::optional<std::filesystem::path> chosen;
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    if (code == 0 && !uris.isEmpty()) {
      const QUrl url(uris.front());
      if (url.isLocalFile()) chosen = std::filesystem::path(url.toLocalFile().toStdString());
    }
    stopListening();
    answer_(std::move(chosen));
    deleteLater();
  }

 private:
  void listen(QDBusConnection& bus, const QString& path) {
    stopListening();
    listened_ = path;
    bus.connect(portalService, path, requestInterface, QStringLiteral("Response"), this,
                SLOT(response(uint, QVariantMap)));
  }
  void stopListening() {
    if (listened_.isEmpty()) return;
    QDBusConnection::sessionBus().disconnect(portalService, listened_, requestInterface, QStringLiteral("Response"),
                                             this, SLOT(response(uint, QVariantMap)));
    listened_.clear();
  }
  // No portal to ask: Qt's dialog asks instead.
  void giveUp() {
    stopListening();
    instead_();
    deleteLater();
  }

  FileChooser::Answer answer_;
  std::function<void()> instead_;
  QString listened_;
};

PortalFileChooser::PortalFileChooser(std::function<QWidget*()> window) : dialogs_(window), window_(std::move(window)) {
  qDBusRegisterMetaType<std::pair<uint, QString>>();
  qDBusRegisterMetaType<Patterns>();
  qDBusRegisterMetaType<std::pair<QString, Patterns>>();
  qDBusRegisterMetaType<Filters>();
}

void PortalFileChooser::fileToImport(const std::string& message, Answer answer) {
  const Filters filters = {{QStringLiteral("Macros"), {{0, QStringLiteral("*.brindlet")}, {0, QStringLiteral("*.json")}}},
                           {QStringLiteral("All files"), {{0, QStringLiteral("*")}}}};
  auto* question = new PortalQuestion(choiceParent(window_), macroAnswer(answer), [this, message, answer] {
    dialogs_.fileToImport(message, answer);
  });
  question->ask(QStringLiteral("OpenFile"), QString::fromStdString(message),
                {{QStringLiteral("filters"), QVariant::fromValue(filters)},
                 {QStringLiteral("current_folder"), macroFolder()}});
}

void PortalFileChooser::placeToExport(const std::string& suggestedName, Answer answer) {
  // KDE's dialog adds the filter's ending to a name typed without one.
  const std::pair<QString, Patterns> macros{QStringLiteral("Macros"), {{0, QStringLiteral("*.brindlet")}}};
  auto* question = new PortalQuestion(choiceParent(window_), macroAnswer(answer), [this, suggestedName, answer] {
    dialogs_.placeToExport(suggestedName, answer);
  });
  question->ask(QStringLiteral("SaveFile"), QStringLiteral("Export Macro"),
                {{QStringLiteral("current_name"), QString::fromStdString(suggestedName)},
                 {QStringLiteral("current_folder"), macroFolder()},
                 {QStringLiteral("filters"), QVariant::fromValue(Filters{macros})},
                 {QStringLiteral("current_filter"), QVariant::fromValue(macros)}});
}

// The folder the portal's dialog starts in, as it takes it: the path's bytes ending in a NUL.
QByteArray PortalFileChooser::macroFolder() const {
  return QFile::encodeName(dialogs_.folders().startFor(ChoiceFolders::Kind::macro)) + '\0';
}

FileChooser::Answer PortalFileChooser::macroAnswer(Answer answer) const {
  return dialogs_.folders().remembering(ChoiceFolders::Kind::macro, std::move(answer));
}

}  // namespace brindlet

#include "portal_file_chooser.moc"
