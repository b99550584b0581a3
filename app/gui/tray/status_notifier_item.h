#pragma once
// The tray icon's item on a StatusNotifierWatcher's panel, answered as the desktop's own programs
// answer it: a status that asks for attention, themed (symbolic) icon names that the panel
// colours with the drawn pictures as their fallback, and clicks that do something.
//
// Qt's tray icon registers an item of its own that can do none of that (its status changes only
// with a notification it sends, its icon name only with a themed icon, and a click is a signal
// with no position). Once Qt has put that item on the bus, `takeOver` answers in its place, on
// the same connection and object path, and leaves beside it Qt's export of the menu, which the
// item names.
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

namespace brindlet {

class StatusNotifierItemAdaptor;

class StatusNotifierItem final : public QObject {
 public:
  // What the item shows.
  struct Look {
    QString iconName;  // a themed icon; `icon` is drawn where the theme has none
    QIcon icon;
    QString toolTip;
    bool needsAttention = false;
  };

  // What the panel's clicks ask for.
  struct Clicks {
    std::function<void()> activate;  // a left click, and a middle click
    std::function<void(QPoint)> contextMenu;  // where the panel shows no menu of its own
  };

  // Answers for the item that the process's tray icon, shown and given its menu, registered
  // with a StatusNotifierWatcher; nothing when the icon isn't on one (an XEmbed tray) or its
  // item can't be found.
  static std::unique_ptr<StatusNotifierItem> takeOver(Clicks clicks, Look look);
  ~StatusNotifierItem() override;

  // Shows the look; the panel hears of each part that changed.
  void show(Look look);
  const Look& look() const { return look_; }

 private:
  friend class StatusNotifierItemAdaptor;
  StatusNotifierItem(Clicks clicks, Look look);

  Clicks clicks_;
  Look look_;
  StatusNotifierItemAdaptor* adaptor_ = nullptr;  // a child
};

}  // namespace brindlet
