/*
 * Keeps small child widgets aligned over the painted rows, so that timers can be stopped from the
 * keyboard and pins and moons have accessible names. Model and scroll signals go through
 * placeSoon(), which folds a burst of them into one place() call. place() walks the rows on
 * screen, reuses or creates the part each needs under its key, sets its geometry from the
 * delegate's static functions, and then discards the parts whose key was not wanted this time.
 */
#include "gui/main_window/sidebar_row_parts.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

#include <set>

#include "core/main_window/row_state.h"
#include "core/main_window/sidebar_model.h"
#include "core/qt_text.h"
#include "gui/kit/plain_label.h"
#include "gui/main_window/sidebar_list.h"
#include "gui/main_window/sidebar_row_delegate.h"

namespace brindlet {

namespace {

// A timer's stop button over the symbol the row paints: it draws only its focus frame, and the
// pointer's clicks reach the list below it, which stops the timer itself.
class TimerStopButton final : public QToolButton {
 public:
  TimerStopButton(SidebarModel& model, const RunningTimer& timer, QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("stop-timer"));
    setAccessibleName(toQt(RowState::stopLabel(timer)));
    setToolTip(QString::fromLatin1(RowState::stopTooltip));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The name is copied, since the timer passed in may be gone when the click comes; the model is
    // held by reference and must outlive the button. Mouse events pass through, so the click comes
    // from the keyboard or assistive technology.
    connect(this, &QToolButton::clicked, this, [&model, name = timer.name] { model.app().timers().stop(name); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
  }
};

// A mark's name to assistive technology; the row paints the mark.
QLabel* markLabel(const char* name, QWidget* parent) {
  auto* label = Kit::label(parent);
  label->setAccessibleName(QString::fromLatin1(name));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

SidebarRowParts::SidebarRowParts(SidebarList& list, SidebarModel& model) : QObject(&list), list_(list), model_(model) {
  placing_.setSingleShot(true);
  placing_.setInterval(0);
  connect(&placing_, &QTimer::timeout, this, [this] { place(); });
  // These two signals share one signature and fit in one list; the others differ and are connected
  // one by one.
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(&model, signal, this, [this] { placeSoon(); });
  }
  connect(&model, &QAbstractItemModel::rowsMoved, this, [this] { placeSoon(); });
  connect(&model, &QAbstractItemModel::dataChanged, this, [this] { placeSoon(); });
  connect(&model, &QAbstractItemModel::layoutChanged, this, [this] { placeSoon(); });
  connect(&model, &QAbstractItemModel::modelReset, this, [this] { placeSoon(); });
  connect(list.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeSoon(); });
}

template <class Make>
QWidget& SidebarRowParts::part(std::map<std::string, QPointer<QWidget>>& parts, const std::string& key, Make make) {
  // A QPointer turns null when its widget is destroyed elsewhere, and the part is then made again.
  // show() is needed because a child added to a visible parent stays hidden.
  QPointer<QWidget>& held = parts[key];
  if (!held) {
    held = make();
    held->show();
  }
  return *held;
}

void SidebarRowParts::place() {
  QWidget* holder = list_.parentWidget();
  if (holder == nullptr) return;
  const QRect shown = list_.viewport()->rect();
  const auto at = [&](const QRect& inViewport) {
    return QRect(list_.viewport()->mapTo(holder, inViewport.topLeft()), inViewport.size());
  };
  std::set<std::string> wanted;
  QWidget* previous = &list_;
  for (const QModelIndex& index : list_.shownRows()) {
    const QRect row = list_.visualRect(index);
    if (!shown.contains(row)) continue;  // a row cut by the list's edge shows none of its parts
    if (const RunningTimer* timer = model_.timer(index)) {
      const std::string key = "timer:" + timer->name;
      wanted.insert(key);
      QWidget& button = part(parts_, key, [&] { return new TimerStopButton(model_, *timer, holder); });
      // Two more pixels on each side, 16 to 20, leave room for the focus frame around the symbol.
      button.setGeometry(at(SidebarRowDelegate::stopButton(row).adjusted(-2, -2, 2, 2)));
      // Chains the list, the topmost button, the next one and so on, again at each placing because
      // the rows may have changed order.
      QWidget::setTabOrder(previous, &button);
      previous = &button;
    } else if (const Macro* macro = model_.macro(index)) {
      const RowState::Mark mark = RowState::mark(*macro, model_.facts(*macro), model_.now());
      if (mark == RowState::Mark::snoozed) {
        const std::string key = "snoozed:" + macro->id.string();
        wanted.insert(key);
        part(parts_, key, [&] { return markLabel(RowState::snoozedLabel, holder); })
            .setGeometry(at(SidebarRowDelegate::markPlace(row, 0)));
      }
      if (macro->isPinned) {
        const std::string key = "pinned:" + macro->id.string();
        wanted.insert(key);
        // Any status mark, not just the moon, pushes the pin to slot 1, matching paintMacro().
        part(parts_, key, [&] { return markLabel(RowState::pinnedLabel, holder); })
            .setGeometry(at(SidebarRowDelegate::markPlace(row, mark == RowState::Mark::none ? 0 : 1)));
      }
    }
  }
  for (auto it = parts_.begin(); it != parts_.end();) {
    if (wanted.contains(it->first) && it->second) {
      it->second->raise();
      ++it;
      continue;
    }
    if (it->second) {
      // Focus goes back to the list before the focused button is dropped, so the keyboard user
      // keeps a place in the sidebar.
      if (it->second->hasFocus()) list_.setFocus(Qt::OtherFocusReason);
      it->second->deleteLater();
    }
    it = parts_.erase(it);
  }
}

}  // namespace brindlet
