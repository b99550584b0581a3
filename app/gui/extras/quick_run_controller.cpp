/*
 * Opens, places and closes the quick-run palette. Each opening builds a PalettePanel, which fills
 * its own list from the AppModel, keeps it current through the model's signals and hands it to a
 * QuickRunView. The panel has no parent and deletes itself on closing, so the controller watches
 * it through a QPointer instead of owning it.
 */
#include "gui/extras/quick_run_controller.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/extras/quick_run_view.h"
#include "gui/kit/layouts.h"
#include "gui/kit/window_role.h"

namespace brindlet {

namespace {

// The palette's window, closed once it stops being the active one. Owns the list it shows.
class PalettePanel final : public QWidget {
 public:
  PalettePanel(AppModel& model, std::function<void()> close, bool placeable)
      : QWidget(nullptr, windowFlags(placeable)),
        list_([&model](const Uuid& id) { return model.isRunning(id); }, this) {
    Kit::exposeWindowAs<PalettePanel, QAccessible::Dialog>();
    setObjectName(QStringLiteral("quickRunPanel"));
    setWindowTitle(QStringLiteral("Quick Run"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // The list is filled before the view is built, because the view reads it once in its
    // constructor.
    list_.setMacros(model.macros(), model.registry());
    connect(&model, &AppModel::macroListChanged, this,
            [this, &model](const MacroListDiff& diff) { list_.follow(model.macros(), diff); });
    connect(&model, &AppModel::registryChanged, this, [this, &model] { list_.setMacros(model.macros(), model.registry()); });
    connect(&model, &AppModel::runsRecorded, this, [this](const RunBatch& batch) { list_.runsChanged(batch.macros); });
    auto* layout = Kit::column(this);
    view_ = new QuickRunView(list_, [&model](const Uuid& id) { model.run(id); }, std::move(close), this);
    layout->addWidget(view_);
    setFixedSize(QuickRunView::width, QuickRunView::height);
  }

  QuickRunView& view() { return *view_; }

 protected:
  void changeEvent(QEvent* event) override {
    // The panel may close only after it has been active: activation sets wasActive_, and the next
    // change that leaves it inactive closes it. Without the flag, a change arriving before the
    // first activation would close a palette that is still opening.
    if (event->type() == QEvent::ActivationChange && wasActive_ && !isActiveWindow()) close();
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) wasActive_ = true;
    QWidget::changeEvent(event);
  }

 private:
  // On X11 the window is left unmanaged: it shows on every workspace, over full-screen windows
  // too, exactly where it is put, and takes the keyboard without the window manager.
  static Qt::WindowFlags windowFlags(bool placeable) {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (placeable) flags |= Qt::X11BypassWindowManagerHint;
    return flags;
  }

  // Members are destroyed before the QWidget base deletes its children, so list_ is already gone
  // when the view is destroyed. The view's destructor must not use the model.
  QuickRunModel list_;
  QuickRunView* view_ = nullptr;
  bool wasActive_ = false;
};

// The screen holding the pointer, else the primary one.
QScreen* screenUnderPointer() {
  if (QScreen* under = QGuiApplication::screenAt(QCursor::pos())) return under;
  return QGuiApplication::primaryScreen();
}

}  // namespace

QString unplaceableNote() {
  return QStringLiteral(
      "This desktop doesn\u2019t let the palette place itself or be opened by a shortcut: open it from the tray "
      "menu\u2019s Quick Run\u2026");
}

QuickRunController::QuickRunController(AppModel& model, bool placeable, QObject* parent)
    : QObject(parent), model_(model), placeable_(placeable) {}

// The panel has no parent to delete it, so it is closed here.
QuickRunController::~QuickRunController() { close(); }

void QuickRunController::toggle() {
  // A panel that closed itself can remain in panel_, hidden, until Qt's deferred deletion runs.
  // Testing visibility makes the next toggle open a new one then.
  if (panel_ && panel_->isVisible()) return close();
  show();
}

void QuickRunController::show() {
  QPointer<QuickRunController> self(this);
  auto* panel = new PalettePanel(model_, [self] { if (self) self->close(); }, placeable_);
  if (!placeable_ && !noteShown_) {
    panel->view().showNote(unplaceableNote());
    noteShown_ = true;
  }
  if (placeable_) {
    if (QScreen* screen = screenUnderPointer()) panel->move(QuickRun::placement(screen->availableGeometry(), panel->size()));
  }
  // This must come before panel_ is replaced, since close() acts on whatever panel_ holds.
  close();
  panel_ = panel;
  panel->show();
  panel->raise();
  panel->activateWindow();
}

void QuickRunController::close() {
  if (!panel_) return;
  QWidget* panel = panel_;
  // Cleared first, so that a call coming back into this method while the panel closes finds
  // nothing to do.
  panel_ = nullptr;
  panel->close();
}

}  // namespace brindlet
