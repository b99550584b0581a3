/*
 * Records a keyboard shortcut into a bound value. start() puts an event filter on the whole
 * application and tries to grab the keyboard; eventFilter() then hands each key press to
 * HotkeyRecording, whose outcome decides whether to go on, cancel or store. stop() undoes both
 * steps and is the one way out, whether by a button, a key, hiding or destruction. refresh() draws
 * the buttons from the binding and recording_, so these are changed before it is called.
 */
#include "gui/fields/hotkey_field.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QWindow>

#include <utility>

#include "apps/current_desktop.h"

#include "catalogue/hotkey.h"
#include "core/fields/hotkey_recording.h"
#include "gui/fields/qt_key_codes.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int labelWidth = 120;

}  // namespace

HotkeyField::HotkeyField(Binding<Value> value, QWidget* parent) : QWidget(parent), value_(std::move(value)) {
  auto* column = Kit::column(this, Space::small);
  auto* row = Kit::row(nullptr, Space::medium);
  column->addLayout(row);
  record_ = new QPushButton(this);
  record_->setMinimumWidth(labelWidth);
  connect(record_, &QPushButton::clicked, this, [this] { recording_ ? stop() : start(); });
  row->addWidget(record_, 0, Qt::AlignVCenter);
  clear_ = new QToolButton(this);
  clear_->setAutoRaise(true);
  clear_->setToolTip(QStringLiteral("Clear"));
  clear_->setAccessibleName(QStringLiteral("Clear"));
  connect(clear_, &QToolButton::clicked, this, [this] {
    value_.set(Value());
    refresh();
  });
  row->addWidget(clear_, 0, Qt::AlignVCenter);
  row->addStretch();
  kept_ = Kit::label(QString::fromStdString(HotkeyRecording::keyboardKept(CurrentDesktop::ofThisSession())),
                     {.text = Theme::TextStyle::caption, .secondary = true, .wraps = true}, this);
  kept_->setObjectName(QStringLiteral("keyboardKept"));
  kept_->hide();
  column->addWidget(kept_);
  Kit::PaletteFollower::follow(*this, QStringLiteral("keys"), [this] { refresh(); });
}

// Gives back a keyboard still held. The child widgets that stop() touches are alive here, as
// QWidget's own destructor deletes them later.
HotkeyField::~HotkeyField() { stop(); }

void HotkeyField::refresh() {
  const std::optional<Hotkey> hotkey = Hotkey::fromValue(value_.get());
  if (recording_) {
    record_->setText(QStringLiteral("Press keys\u2026 (Esc to cancel)"));
    Kit::setTextFont(*record_, Theme::TextStyle::body);
  } else if (hotkey) {
    record_->setText(QString::fromStdString(hotkey->shown()));
    Kit::setTextFont(*record_, Theme::TextStyle::body, QFont::Medium, true);
  } else {
    record_->setText(QStringLiteral("Record Shortcut"));
    Kit::setTextFont(*record_, Theme::TextStyle::body);
  }
  // Starts from the field's own palette each time, so the recording colour is gone once recording
  // ends.
  QPalette palette = this->palette();
  if (recording_) palette.setColor(QPalette::ButtonText, Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(*this)));
  record_->setPalette(palette);
  const QColor tint = Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(*this));
  clear_->setIcon(QIcon(Theme::symbol("xmark.circle.fill", tint, Theme::Metrics::fieldButtonSymbol, devicePixelRatioF())));
  clear_->setVisible(hotkey.has_value() && !recording_);
}

void HotkeyField::start() {
  if (recording_) return;
  recording_ = true;
  // On the application rather than this widget, since key events go to whichever object has the
  // focus.
  qApp->installEventFilter(this);
  // An active grab of the keyboard goes before the desktop's own shortcuts.
  QWindow* shown = window()->windowHandle();
  // A window without a native handle yet can't grab, which counts as not taken and shows the
  // notice. Recording goes on either way, with the keys that reach the application.
  keyboardTaken_ = shown != nullptr && shown->setKeyboardGrabEnabled(true);
  kept_->setVisible(!keyboardTaken_);
  refresh();
}

void HotkeyField::stop() {
  // Without this guard the refresh and the release would run on each hide and on destruction, even
  // when nothing was started.
  if (!recording_) return;
  recording_ = false;
  qApp->removeEventFilter(this);
  // Releases only a grab that start() obtained, and clears the flag in the same step.
  if (std::exchange(keyboardTaken_, false)) {
    if (QWindow* shown = window()->windowHandle()) shown->setKeyboardGrabEnabled(false);
  }
  kept_->hide();
  refresh();
}

bool HotkeyField::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // No shortcut of the window runs while recording: the press comes as a key press.
    event->accept();
    return true;
  }
  // Everything but key presses passes through, so a mouse click on the record button still reaches
  // it and ends the recording.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto& press = static_cast<const QKeyEvent&>(*event);
  const std::optional<std::uint32_t> code = QtKeyCodes::keyCode(press);
  // A key without a code can't be stored: it is swallowed with a beep, and recording goes on.
  if (!code) {
    QApplication::beep();
    return true;
  }
  const HotkeyRecording::Outcome outcome =
      HotkeyRecording::pressed(*code, QtKeyCodes::modifiers(press.modifiers()), QtKeyCodes::characters(press, *code));
  // Only cancel and record end the recording. After wait or refuse the filter stays in place for
  // the next press, and in all four cases the press is consumed below.
  switch (outcome.kind) {
    case HotkeyRecording::Outcome::Kind::cancel:
      stop();
      break;
    case HotkeyRecording::Outcome::Kind::wait:
      break;
    case HotkeyRecording::Outcome::Kind::refuse:
      QApplication::beep();
      break;
    case HotkeyRecording::Outcome::Kind::record:
      // Written before stop(), whose refresh() reads the binding and so shows the new shortcut.
      value_.set(outcome.hotkey->value());
      stop();
      break;
  }
  return true;
}

void HotkeyField::hideEvent(QHideEvent* event) {
  // A hidden field that went on recording would swallow every key press in the application with
  // nothing on screen to show why.
  stop();
  QWidget::hideEvent(event);
}

}  // namespace brindlet
