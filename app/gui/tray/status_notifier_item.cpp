/*
 * Puts an object of the program's own in the place of the one Qt exports for its tray icon, on
 * Qt's own bus connection. takeOver finds that connection, swaps the registered objects and has
 * the adaptor announce everything; show later stores a new look and signals just what changed. The
 * adaptor keeps no copy of the look: its properties read the item's current one at each request,
 * and a panel's clicks go to the item's callbacks. The picture and tooltip types must be
 * registered with QtDBus before the object is exported, so takeOver does that first.
 */
#include "gui/tray/status_notifier_item.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QImage>
#include <QList>
#include <QPixmap>

#include <array>
#include <utility>

#include "base/app_info.h"

namespace brindlet {

// A picture as the item's properties carry it: ARGB32 pixels in network byte order.
struct TrayItemPixmap {
  int width = 0;
  int height = 0;
  QByteArray pixels;
};

struct TrayItemToolTip {
  QString iconName;
  QList<TrayItemPixmap> pixmaps;
  QString title;
  QString text;
};

}  // namespace brindlet

// The macro specialises a Qt template, so it has to stand outside the namespace, after the types
// are complete.
Q_DECLARE_METATYPE(brindlet::TrayItemPixmap)
Q_DECLARE_METATYPE(brindlet::TrayItemToolTip)

namespace brindlet {

// The order of the fields makes the D-Bus signature, here (iiay), and the reading operator must
// take them in the same order. qDBusRegisterMetaType needs both operators, even for a type that is
// just sent.
QDBusArgument& operator<<(QDBusArgument& out, const TrayItemPixmap& pixmap) {
  out.beginStructure();
  out << pixmap.width << pixmap.height << pixmap.pixels;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayItemPixmap& pixmap) {
  in.beginStructure();
  in >> pixmap.width >> pixmap.height >> pixmap.pixels;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayItemToolTip& tip) {
  out.beginStructure();
  out << tip.iconName << tip.pixmaps << tip.title << tip.text;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayItemToolTip& tip) {
  in.beginStructure();
  in >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
  in.endStructure();
  return in;
}

namespace {

const QString itemPath = QStringLiteral("/StatusNotifierItem");
// Where Qt exports the tray icon's context menu, on the item's connection.
const QString menuPath = QStringLiteral("/MenuBar");
// Qt opens a connection of its own for each tray icon, named after the item's bus name.
const QString qtItemConnection = QStringLiteral("org.kde.StatusNotifierItem-%1-%2");
constexpr int qtIconsLookedAt = 8;
constexpr std::array pixmapSizes{16, 22, 24, 32, 48};

// One picture per size, smallest first, and none for a null icon. Width and height come from the
// image, not from `side`: an icon may give a smaller picture than asked, and a screen's pixel
// ratio a larger one.
QList<TrayItemPixmap> pixmapsOf(const QIcon& icon) {
  QList<TrayItemPixmap> pixmaps;
  if (icon.isNull()) return pixmaps;
  for (const int side : pixmapSizes) {
    const QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) continue;
    TrayItemPixmap pixmap{.width = image.width(), .height = image.height(), .pixels = {}};
    pixmap.pixels.reserve(image.width() * image.height() * 4);
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        // Shifting rather than copying memory puts alpha first whatever the machine's byte order:
        // 0x80FF4010 is appended as 80 FF 40 10.
        for (const int shift : {24, 16, 8, 0}) pixmap.pixels.append(static_cast<char>((line[x] >> shift) & 0xFF));
      }
    }
    pixmaps.append(pixmap);
  }
  return pixmaps;
}

void registerTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<TrayItemPixmap>();
    qDBusRegisterMetaType<QList<TrayItemPixmap>>();
    qDBusRegisterMetaType<TrayItemToolTip>();
    return true;
  }();
  (void)registered;
}

}  // namespace

// The org.kde.StatusNotifierItem interface over the item's look. An item that needs attention
// shows the same pictures: they already carry what waits.
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ category)
  Q_PROPERTY(QString Id READ id)
  Q_PROPERTY(QString Title READ title)
  Q_PROPERTY(QString Status READ status)
  Q_PROPERTY(int WindowId READ windowId)
  Q_PROPERTY(QString IconThemePath READ none)
  Q_PROPERTY(QDBusObjectPath Menu READ menu)
  Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
  Q_PROPERTY(QString IconName READ iconName)
  Q_PROPERTY(QList<brindlet::TrayItemPixmap> IconPixmap READ iconPixmap)
  Q_PROPERTY(QString OverlayIconName READ none)
  Q_PROPERTY(QList<brindlet::TrayItemPixmap> OverlayIconPixmap READ noPixmaps)
  Q_PROPERTY(QString AttentionIconName READ iconName)
  Q_PROPERTY(QList<brindlet::TrayItemPixmap> AttentionIconPixmap READ iconPixmap)
  Q_PROPERTY(QString AttentionMovieName READ none)
  Q_PROPERTY(brindlet::TrayItemToolTip ToolTip READ toolTip)

 public:
  // The item is parent as well as source of the data: as its child the adaptor is found by
  // ExportAdaptors and deleted along with it, so the reference holds.
  explicit StatusNotifierItemAdaptor(StatusNotifierItem& item) : QDBusAbstractAdaptor(&item), item_(item) {
    setAutoRelaySignals(true);
  }

  // As Qt's own item names it, so that panels keep what they remember of it.
  QString id() const { return QCoreApplication::applicationName(); }
  QString category() const { return QStringLiteral("ApplicationStatus"); }
  QString title() const { return QString::fromUtf8(AppInfo::name.data(), static_cast<qsizetype>(AppInfo::name.size())); }
  QString status() const {
    return item_.look_.needsAttention ? QStringLiteral("NeedsAttention") : QStringLiteral("Active");
  }
  int windowId() const { return 0; }
  QString none() const { return {}; }
  QDBusObjectPath menu() const { return QDBusObjectPath(menuPath); }
  // A click shows the menu, where the panel shows it itself.
  bool itemIsMenu() const { return true; }
  QString iconName() const { return item_.look_.iconName; }
  QList<TrayItemPixmap> iconPixmap() const { return pixmapsOf(item_.look_.icon); }
  QList<TrayItemPixmap> noPixmaps() const { return {}; }
  TrayItemToolTip toolTip() const { return {.iconName = {}, .pixmaps = {}, .title = item_.look_.toolTip, .text = {}}; }

  // NewStatus carries its value; the other signals just tell a panel to read the property again.
  void announceAll() {
    Q_EMIT NewIcon();
    Q_EMIT NewAttentionIcon();
    Q_EMIT NewToolTip();
    Q_EMIT NewTitle();
    Q_EMIT NewMenu();
    Q_EMIT NewStatus(status());
  }

 public Q_SLOTS:
  void Activate(int, int) { activate(); }
  void SecondaryActivate(int, int) { activate(); }
  void ContextMenu(int x, int y) {
    if (item_.clicks_.contextMenu) item_.clicks_.contextMenu(QPoint(x, y));
  }
  // Does nothing, but as a slot it lets a panel's call succeed instead of failing as an unknown
  // method.
  void Scroll(int, const QString&) {}

 Q_SIGNALS:
  void NewTitle();
  void NewIcon();
  void NewAttentionIcon();
  void NewOverlayIcon();
  void NewMenu();
  void NewToolTip();
  void NewStatus(const QString& status);

 private:
  void activate() {
    if (item_.clicks_.activate) item_.clicks_.activate();
  }

  StatusNotifierItem& item_;
};

StatusNotifierItem::StatusNotifierItem(Clicks clicks, Look look)
    : clicks_(std::move(clicks)), look_(std::move(look)), adaptor_(new StatusNotifierItemAdaptor(*this)) {}

StatusNotifierItem::~StatusNotifierItem() = default;

// Gives null when no connection with Qt's tray object turns up or the path can't be claimed.
std::unique_ptr<StatusNotifierItem> StatusNotifierItem::takeOver(Clicks clicks, Look look) {
  registerTypes();
  for (int icon = 1; icon <= qtIconsLookedAt; ++icon) {
    // This constructor looks up an open connection by name and opens none: for process 4242 the
    // first name is org.kde.StatusNotifierItem-4242-1.
    QDBusConnection connection(qtItemConnection.arg(QCoreApplication::applicationPid()).arg(icon));
    if (!connection.isConnected()) continue;
    QObject* qtItem = connection.objectRegisteredAt(itemPath);
    if (qtItem == nullptr || !qtItem->inherits("QPlatformSystemTrayIcon")) continue;
    // A path holds one object, so Qt's has to leave before the new one can be registered.
    connection.unregisterObject(itemPath);
    std::unique_ptr<StatusNotifierItem> item(new StatusNotifierItem(std::move(clicks), std::move(look)));
    if (!connection.registerObject(itemPath, item.get(), QDBusConnection::ExportAdaptors)) {
      // Registers Qt's object at the path again. The loop can't go on to another icon, as `clicks`
      // and `look` have been moved into the item.
      connection.registerObject(itemPath, qtItem);
      return nullptr;
    }
    // A panel that read Qt's answers before reads again.
    item->adaptor_->announceAll();
    return item;
  }
  return nullptr;
}

void StatusNotifierItem::show(Look look) {
  // Stored before a signal goes out: status() below reads look_, and a panel that reads back must
  // find the new look.
  const Look before = std::exchange(look_, std::move(look));
  // cacheKey compares identity, not pixels: an icon built anew from the same picture counts as
  // changed. Both signals go out, since the normal and the attention properties give the same
  // pictures.
  if (before.iconName != look_.iconName || before.icon.cacheKey() != look_.icon.cacheKey()) {
    Q_EMIT adaptor_->NewIcon();
    Q_EMIT adaptor_->NewAttentionIcon();
  }
  if (before.toolTip != look_.toolTip) Q_EMIT adaptor_->NewToolTip();
  if (before.needsAttention != look_.needsAttention) Q_EMIT adaptor_->NewStatus(adaptor_->status());
}

}  // namespace brindlet

#include "status_notifier_item.moc"
