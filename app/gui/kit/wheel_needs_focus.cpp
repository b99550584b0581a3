#include "gui/kit/wheel_needs_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace brindlet::Kit {

namespace {

constexpr const char* filterName = "brindletWheelNeedsFocus";

// A scroll bar is a slider that the wheel is for.
bool changesOnTheWheel(const QObject* object) {
  return qobject_cast<const QComboBox*>(object) != nullptr || qobject_cast<const QAbstractSpinBox*>(object) != nullptr ||
         (qobject_cast<const QAbstractSlider*>(object) != nullptr && qobject_cast<const QScrollBar*>(object) == nullptr);
}

class WheelNeedsFocus final : public QObject {
 public:
  explicit WheelNeedsFocus(QObject* parent) : QObject(parent) { setObjectName(QString::fromLatin1(filterName)); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel) return false;
    if (!changesOnTheWheel(watched)) return false;
    auto* field = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Polish) {
      // The application gives the wheel's focus before any filter sees the wheel.
      if (field->focusPolicy() == Qt::WheelFocus) field->setFocusPolicy(Qt::StrongFocus);
      return false;
    }
    if (field->hasFocus()) return false;
    // Unaccepted, the wheel goes on to the field's parents: the page scrolls.
    event->ignore();
    return true;
  }
};

}  // namespace

void wheelNeedsFocus(QApplication& application) {
  if (application.findChild<WheelNeedsFocus*>(QString::fromLatin1(filterName), Qt::FindDirectChildrenOnly) != nullptr) return;
  application.installEventFilter(new WheelNeedsFocus(&application));
}

}  // namespace brindlet::Kit
