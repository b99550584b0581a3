/*
 * Attaches an event filter to a widget that runs a stored function at once and again at each
 * chosen font event. Fonts are set on Qt's application font change, while sizes taken from them
 * wait for the theme's own event.
 */
#include "gui/kit/text_font.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace brindlet::Kit {

namespace {

// Runs its work whenever its widget is told of `change`.
class FontFollower final : public QObject {
  Q_OBJECT
 public:
  FontFollower(QWidget& widget, const QString& role, QEvent::Type change, std::function<void()> apply)
      : QObject(&widget), change_(change), apply_(std::move(apply)) {
    setObjectName(role);
    widget.installEventFilter(this);
  }

  void apply() { apply_(); }

  // Returning false lets the event go on to the widget as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == change_) apply_();
    return false;
  }

 private:
  QEvent::Type change_;
  std::function<void()> apply_;
};

void follow(QWidget& widget, const QString& role, QEvent::Type change, std::function<void()> apply) {
  // The object name is the key for replacing: an earlier follower with this role goes first, and
  // deleting null does nothing. Searching direct children only leaves the followers of nested
  // widgets in place.
  delete widget.findChild<FontFollower*>(role, Qt::FindDirectChildrenOnly);
  (new FontFollower(widget, role, change, std::move(apply)))->apply();
}

}  // namespace

void followFont(QWidget& widget, const QString& role, std::function<void()> apply) {
  follow(widget, role, Theme::fontsChanged(), std::move(apply));
}

void setTextFont(QWidget& widget, FontOf font) {
  // The reference to the widget stays valid because the follower is the widget's child and is
  // destroyed with it.
  follow(widget, QStringLiteral("textFont"), QEvent::ApplicationFontChange,
         [&widget, font = std::move(font)] { widget.setFont(font()); });
}

void setTextFont(QWidget& widget, Theme::TextStyle style, QFont::Weight weight, bool monospaced) {
  setTextFont(widget, [style, weight, monospaced] { return Theme::font(style, weight, monospaced); });
}

}  // namespace brindlet::Kit

#include "text_font.moc"
