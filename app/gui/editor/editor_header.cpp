/*
 * Builds the header's widgets once in the constructor; after that refresh() copies the context's
 * current macro into them, changing only the parts that differ. What the person does goes the
 * other way: the name and the two switches write through context_.edit, while running and stopping
 * go to the application object by the macro's id. Members such as tint_, badgeSymbol_ and
 * shownLines_ remember what was last drawn, so clearing them forces a redraw. The grid's layout
 * depends on the header's width and is worked out again after each resize and refresh.
 */
#include "gui/editor/editor_header.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "core/linux_wording.h"
#include "core/qt_text.h"
#include "gui/editor/editor_context.h"
#include "gui/kit/elided_field.h"
#include "gui/kit/elided_label.h"
#include "gui/kit/filled_button.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/relative_times.h"
#include "gui/kit/run_status_icon.h"
#include "gui/kit/style_picker.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/tab_order.h"
#include "gui/kit/text_aligned_field.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"
#include "gui/theme/themed_style.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int headerBadgeSize = 48;
// The product is cut to whole pixels: a body size of 15 would give 25.5 and so a name of 25
// pixels. It needs a body font sized in pixels, as QFont reports a pixel size of -1 for one sized
// in points.
constexpr double nameScale = 1.7;  // the name's size against body text

// Works on a copy of the widget's palette, so the roles other than WindowText, the one a label
// writes with, stay as they were.
void tintText(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, colour);
  widget.setPalette(palette);
}

// A menu line that explains the item above it and can't be chosen.
void explain(QMenu& menu, const QString& text) {
  QAction* line = menu.addAction(text);
  line->setEnabled(false);
}

}  // namespace

EditorHeader::EditorHeader(EditorContext& context, std::function<void()> showTestValues, QWidget* parent)
    : QFrame(parent), context_(context), showTestValues_(std::move(showTestValues)) {
  setObjectName(QStringLiteral("editorHeader"));
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(Kit::margins(Space::loose));
  grid_->setSpacing(Space::loose);
  // The name's column takes the spare width, which keeps the controls at the trailing edge.
  grid_->setColumnStretch(1, 1);

  badge_ = new QToolButton(this);
  badge_->setObjectName(QStringLiteral("badge"));
  badge_->setAutoRaise(true);
  badge_->setToolTip(QStringLiteral("Change icon and colour"));
  badge_->setAccessibleName(QStringLiteral("Change icon and colour"));
  badge_->setIconSize(QSize(headerBadgeSize, headerBadgeSize));
  connect(badge_, &QToolButton::clicked, this, [this] { openStylePicker(); });
  grid_->addWidget(badge_, 0, 0, Qt::AlignVCenter);

  column_ = new QVBoxLayout();
  column_->setSpacing(Space::tiny);
  auto* nameRow = new QHBoxLayout();
  nameRow->setSpacing(0);
  name_ = new Kit::ElidedField(QStringLiteral("Click to rename"), this);
  name_->setObjectName(QStringLiteral("macroName"));
  name_->setFrame(false);
  name_->setPlaceholderText(QStringLiteral("Macro name"));
  name_->setAccessibleName(QStringLiteral("Macro name"));
  Kit::setTextFont(*name_, [] {
    QFont title = Theme::font(Theme::TextStyle::body, QFont::Bold);
    title.setPixelSize(static_cast<int>(title.pixelSize() * nameScale));
    return title;
  });
  name_->setTextMargins(6, 2, 6, 2);
  // The name and the pencil share this filter, so hovering over either one lights up both.
  name_->installEventFilter(this);
  // Any change of the text counts, typed or set by assistive technology; showing the stored name
  // again changes nothing.
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const std::string name = text.toStdString();
    if (name != context_.current().name) context_.edit([&](Macro& m) { m.name = name; });
  });
  // The name has been written at each change by now, so Return has nothing left to save and only
  // gives up the focus.
  connect(name_, &QLineEdit::returnPressed, this, [this] { name_->clearFocus(); });
  // The field's box reaches out past the column's edge, so its text lines up with the lines under it.
  Kit::addTextAligned(*nameRow, name_);
  pencil_ = new QToolButton(this);
  pencil_->setObjectName(QStringLiteral("rename"));
  pencil_->setAutoRaise(true);
  pencil_->setAccessibleName(QStringLiteral("Rename"));
  pencil_->installEventFilter(this);
  connect(pencil_, &QToolButton::clicked, this, &EditorHeader::startRenaming);
  nameRow->addSpacing(Space::small);
  nameRow->addWidget(pencil_);
  nameRow->addStretch();
  column_->addLayout(nameRow);
  lines_ = new QVBoxLayout();
  lines_->setSpacing(Space::tiny);
  column_->addLayout(lines_);
  grid_->addLayout(column_, 0, 1, Qt::AlignVCenter);

  controls_ = new QWidget(this);
  auto* row = new QHBoxLayout(controls_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Space::loose);

  run_ = new QPushButton(QStringLiteral("Run"), controls_);
  run_->setObjectName(QStringLiteral("run"));
  run_->setToolTip(QStringLiteral("Run this macro now to try it (Ctrl+R)"));
  Kit::fillWithBrand(*run_);
  showSymbol(*run_, "play.fill", 14, [](const QWidget& w) { return w.palette().color(QPalette::ButtonText); });
  // The id is read at the click, not when the button is made, so it is that of the macro the
  // context holds by then.
  connect(run_, &QPushButton::clicked, this, [this] { context_.app.run(context_.current().id); });
  row->addWidget(run_);
  more_ = new QToolButton(controls_);
  more_->setObjectName(QStringLiteral("moreWaysToRun"));
  more_->setAutoRaise(true);
  more_->setAccessibleName(QStringLiteral("More ways to run"));
  more_->setToolTip(QStringLiteral("Dry run, step through, or run with test values"));
  showSymbol(*more_, "chevron.down", 12, Theme::Semantic::secondaryText);
  more_->setPopupMode(QToolButton::InstantPopup);
  more_->setProperty(Theme::withoutMenuArrow, true);
  auto* menu = new QMenu(more_);
  // Filled afresh at each opening, because the entry for test values depends on the macro's
  // triggers at that moment. Clearing deletes the old actions the menu owns, and their connections
  // go with them.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    menu->clear();
    fillRunMenu(*menu);
  });
  more_->setMenu(menu);
  row->addWidget(more_);
  stop_ = new QPushButton(QStringLiteral("Stop"), controls_);
  stop_->setObjectName(QStringLiteral("stop"));
  stop_->setToolTip(QStringLiteral("Stop this macro"));
  showSymbol(*stop_, "stop.fill", 14, [](const QWidget& w) { return w.palette().color(QPalette::ButtonText); });
  connect(stop_, &QPushButton::clicked, this, [this] { context_.app.stop(context_.current().id); });
  row->addWidget(stop_);

  menuBar_ = new QToolButton(controls_);
  menuBar_->setObjectName(QStringLiteral("showInMenuBar"));
  menuBar_->setCheckable(true);
  menuBar_->setAutoRaise(true);
  menuBar_->setAccessibleName(toQt(LinuxWording::showInMenu));
  showSymbol(*menuBar_, "menubar.rectangle", 18, [](const QWidget& w) { return w.palette().color(QPalette::WindowText); });
  // toggled also fires when code sets the button, not just on a click, so refresh() blocks the
  // signal while it shows the stored value. The same goes for the enabled box below.
  connect(menuBar_, &QToolButton::toggled, this, [this](bool on) {
    context_.edit([&](Macro& m) { m.showInMenuBar = on; });
  });
  row->addWidget(menuBar_);
  enabled_ = new QCheckBox(controls_);
  enabled_->setObjectName(QStringLiteral("enabled"));
  enabled_->setAccessibleName(QStringLiteral("Enabled"));
  connect(enabled_, &QCheckBox::toggled, this, [this](bool on) { context_.edit([&](Macro& m) { m.isEnabled = on; }); });
  row->addWidget(enabled_);
  grid_->addWidget(controls_, 0, 2, Qt::AlignVCenter);
  // The run lines and the badge take their colours when drawn: a new palette draws them again.
  Kit::PaletteFollower::follow(
      *this, QStringLiteral("runLines"),
      [this] {
        // With the remembered lines and symbol gone, refresh() finds them different from the
        // macro's and draws them in the new colours; otherwise its comparisons would keep the old
        // pictures.
        shownLines_.clear();
        badgeSymbol_.clear();
        refresh();
      },
      Kit::PaletteFollower::Timing::onceAllAreTold);
  // The lines' wording depends on the time, so they are told again without waiting for a change of
  // the macro.
  Kit::refreshWhileShown(*this, [this] { showRunLines(); });
}

// The least room of the name's column beside the badge, and the room the header needs with its
// controls beside that column or on a line of their own under it.
int EditorHeader::nameWidth() const {
  // Say the badge asks for 52, the spacing is 16 and the name's column needs 200: the result is
  // 268.
  return badge_->sizeHint().width() + grid_->horizontalSpacing() + column_->minimumSize().width();
}

// With that 268, margins of 16 at each side, spacing of 16 and controls asking for 220, the single
// line needs 32 + 268 + 16 + 220 = 536.
int EditorHeader::besideWidth() const {
  const QMargins margins = grid_->contentsMargins();
  return margins.left() + margins.right() + nameWidth() + grid_->horizontalSpacing() + controls_->sizeHint().width();
}

// On two lines the wider one decides: with the same numbers 32 + max(268, 220) = 300.
int EditorHeader::underWidth() const {
  const QMargins margins = grid_->contentsMargins();
  return margins.left() + margins.right() + std::max(nameWidth(), controls_->sizeHint().width());
}

// The controls stand beside the name while that leaves the name its least room, else on a line
// of their own under it, at the trailing side; the header is never narrower than that.
void EditorHeader::placeControls() {
  // The minimum is the narrower, two-line width, so the header can shrink far enough for the
  // controls to move down. Setting it may itself resize the header and come back here, where the
  // comparison then finds nothing to set.
  const int least = underWidth();
  if (minimumWidth() != least) setMinimumWidth(least);
  const bool beside = width() >= besideWidth();
  // Only a crossing of the limit touches the grid: with a limit of 536, a width of 536 keeps the
  // controls beside the name and 535 sends them under it. controlsBeside_ starts true to match the
  // cell the constructor uses.
  if (beside == controlsBeside_) return;
  controlsBeside_ = beside;
  // This takes the controls out of the grid only; they remain the header's child, so their state
  // and connections carry over to the new cell.
  grid_->removeWidget(controls_);
  if (beside) {
    grid_->addWidget(controls_, 0, 2, Qt::AlignVCenter);
  } else {
    // Spans the badge's and the name's columns, so that the two lines share one width, as
    // underWidth() counts it.
    grid_->addWidget(controls_, 1, 0, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
  }
}

void EditorHeader::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  placeControls();
}

// Can be called at any time and as often as needed: parts that would lose something by being set
// again, such as the cursor's place or a drawn picture, are compared first.
void EditorHeader::refresh() {
  const Macro& macro = context_.current();
  AppModel& app = context_.app;
  const Theme::Style style = Theme::style(macro, app.registry());
  // A macro that is switched off turns gray but keeps its symbol.
  const Theme::ThemeColor tint = macro.isEnabled ? style.tint : Theme::ThemeColor::gray;
  // A null icon means the badge has never been drawn, which counts as a change whatever the
  // remembered tint and symbol are.
  if (tint != tint_ || style.icon != badgeSymbol_ || badge_->icon().isNull()) {
    tint_ = tint;
    badgeSymbol_ = style.icon;
    // Sized in device pixels: at a ratio of 2 the pixmap is 96 by 96, while the painter still
    // works in 48 by 48. It must be filled first, as a new pixmap's content is undefined.
    QPixmap picture(QSize(headerBadgeSize, headerBadgeSize) * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    IconBadge::paint(painter, QPointF(0, 0), headerBadgeSize, style.icon, Theme::color(tint, Theme::appearanceOf(*this)));
    // Painting has to end before the icon takes its copy of the pixmap.
    painter.end();
    badge_->setIcon(QIcon(picture));
    // The card's background is painted from tint_ too, so it has to follow the badge.
    update();
  }
  // setText moves the cursor to the end. While someone types in the middle of the name, the stored
  // name already equals the field's text, so the cursor stays where it is.
  if (name_->text().toStdString() != macro.name) name_->setText(toQt(macro.name));
  showRunLines();
  const bool running = app.isRunning(macro.id);
  run_->setVisible(!running);
  more_->setVisible(!running);
  stop_->setVisible(running);
  if (menuBar_->isChecked() != macro.showInMenuBar) {
    // Without the blocker, showing the stored value would fire toggled and write the macro back in
    // the middle of a refresh.
    const QSignalBlocker quiet(menuBar_);
    menuBar_->setChecked(macro.showInMenuBar);
  }
  menuBar_->setToolTip(macro.showInMenuBar ? toQt(LinuxWording::listedInMenu) : toQt(LinuxWording::notInMenu));
  if (enabled_->isChecked() != macro.isEnabled) {
    const QSignalBlocker quiet(enabled_);
    enabled_->setChecked(macro.isEnabled);
  }
  showNameState();
  enabled_->setToolTip(macro.isEnabled ? QStringLiteral("On: its triggers are active")
                                       : QStringLiteral("Off: its triggers are ignored. You can still run it by hand."));
  // The picker exists only while its popup is open.
  if (picker_ != nullptr) picker_->refresh();
  // Comes last, since swapping Run for Stop can change the width the controls ask for, and with it
  // the limit for standing beside the name.
  placeControls();
}

// Only watches: returning false lets each event go on to its widget.
bool EditorHeader::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
      nameHovering_ = true;
      showNameState();
      break;
    case QEvent::Leave:
      nameHovering_ = false;
      showNameState();
      break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // Qt moves the focus before it sends these events, so hasFocus() already gives the new
      // state. The pencil's own focus changes nothing here.
      if (watched == name_) showNameState();
      break;
    default:
      break;
  }
  return false;
}

// Focus outranks hovering: it gives the stronger fill and the brand outline, hovering gives a
// lighter fill without outline, and otherwise neither is drawn. The border keeps its 1.5 pixels in
// all three states, so the text doesn't shift when the outline appears.
void EditorHeader::showNameState() {
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  const QColor primary = Theme::color(Theme::Semantic::primaryText, appearance);
  const bool focused = name_->hasFocus();
  const QColor fill = Theme::faded(primary, focused ? 0.08 : nameHovering_ ? 0.05 : 0);
  const QColor outline = Theme::faded(Theme::color(Theme::ThemeColor::brand, appearance), focused ? 0.6 : 0);
  const QString look =
      QStringLiteral("QLineEdit { background: %1; border: 1.5px solid %2; border-radius: 6px; color: %3; }")
          .arg(fill.name(QColor::HexArgb), outline.name(QColor::HexArgb), primary.name(QColor::HexArgb));
  // Setting a style sheet makes Qt polish the field again, so an unchanged look is skipped.
  if (name_->styleSheet() != look) name_->setStyleSheet(look);
  const double opacity = focused || nameHovering_ ? 0.9 : 0.6;
  // The opacity last drawn is kept as a property on the pencil itself. Comparing doubles exactly
  // works because the value is one of two literals, 0.9 or 0.6.
  if (pencil_->property("opacity").toDouble() != opacity || pencil_->icon().isNull()) {
    pencil_->setProperty("opacity", opacity);
    showSymbol(*pencil_, "pencil", 17, [opacity](const QWidget& w) {
      return Theme::faded(Theme::color(Theme::Semantic::primaryText, Theme::appearanceOf(w)), opacity);
    });
  }
}

void EditorHeader::startRenaming() {
  // With this reason a line edit doesn't select its text by itself, as it does when reached by
  // Tab, hence selectAll() after it.
  name_->setFocus(Qt::OtherFocusReason);
  name_->selectAll();
}

void EditorHeader::runIfIdle() {
  // The shortcut doesn't depend on the Run button being visible, so the running state is asked for
  // here.
  if (!context_.app.isRunning(context_.current().id)) context_.app.run(context_.current().id);
}

QWidget* EditorHeader::stylePopup() const { return popup_; }

void EditorHeader::showRunLines() {
  const Macro& macro = context_.current();
  const AppModel& app = context_.app;
  showLines(EditorTexts::runLines(macro, app.lastRun(macro.id), app.lastHeld(macro.id), app.now(),
                                  app.suspension(macro.id)));
}

void EditorHeader::showLines(const std::vector<EditorTexts::RunLine>& lines) {
  // The lines are asked for repeatedly as time passes. Leaving equal ones in place spares the
  // rebuilding, which would replace the dismiss button even while it has the focus.
  if (lines == shownLines_ && lines_->count() > 0) return;
  shownLines_ = lines;
  Kit::clear(*lines_);
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  const QColor secondary = Theme::color(Theme::Semantic::secondaryText, appearance);
  for (const EditorTexts::RunLine& line : lines) {
    auto* row = new QHBoxLayout();
    row->setSpacing(Space::snug);
    const QColor tint = line.failed ? Theme::color(Theme::ThemeColor::red, appearance) : secondary;
    if (line.status) {
      auto* icon = Kit::label(this);
      // This picture has its colour fixed when made, which is why a new palette must empty
      // shownLines_ to have it made again.
      icon->setPixmap(Theme::symbol(RunStatusIcon::symbol(*line.status), line.failed ? tint : RunStatusIcon::tint(*line.status, appearance), 13, devicePixelRatioF()));
      row->addWidget(icon);
    }
    if (line.kind == EditorTexts::RunLine::Kind::origin) {
      auto* icon = Kit::label(this);
      showSymbol(*icon, "wand.and.stars", 11, [secondary](const QWidget&) { return secondary; });
      row->addWidget(icon);
    }
    QLabel* text = Kit::label(toQt(line.text), {.text = Theme::TextStyle::callout}, this);
    text->setObjectName(QStringLiteral("runLine"));
    if (line.kind == EditorTexts::RunLine::Kind::origin) Kit::setTextFont(*text, Theme::TextStyle::caption);
    // For these two kinds the reason goes into the tooltip only; without one the text is empty and
    // no tip appears. Escaping keeps a "<" in the reason from being read as markup.
    if (line.kind == EditorTexts::RunLine::Kind::held || line.kind == EditorTexts::RunLine::Kind::suspended) text->setToolTip(toQt(line.error.value_or("")).toHtmlEscaped());
    tintText(*text, tint);
    row->addWidget(text);
    if (line.kind == EditorTexts::RunLine::Kind::lastRun && line.error) {
      // Takes the row's spare width and shortens its text to fit; the tooltip holds the error in
      // full.
      auto* error = new Kit::ElidedLabel(toQt("\u2013 " + *line.error), this);
      error->setObjectName(QStringLiteral("runError"));
      Kit::setTextFont(*error, Theme::TextStyle::callout);
      error->setToolTip(toQt(*line.error).toHtmlEscaped());
      tintText(*error, tint);
      row->addWidget(error, 1);
    }
    // Kept outside the block because its place in the tab order is set only after its row has
    // joined lines_.
    QToolButton* dismiss = nullptr;
    if (line.failed) {
      dismiss = new QToolButton(this);
      dismiss->setObjectName(QStringLiteral("dismissFailure"));
      dismiss->setAutoRaise(true);
      dismiss->setToolTip(QStringLiteral("Dismiss this failure"));
      dismiss->setAccessibleName(QStringLiteral("Dismiss this failure"));
      showSymbol(*dismiss, "xmark.circle.fill", 13, [secondary](const QWidget&) { return secondary; });
      connect(dismiss, &QToolButton::clicked, this, [this] { context_.app.dismissFailures(context_.current().id); });
      row->addWidget(dismiss);
    }
    row->addStretch();
    lines_->addLayout(row);
    // Made after the header's other controls, the dismiss button would be reached last in the window.
    if (dismiss != nullptr) Kit::placeInTabOrder(*dismiss);
  }
}

// The dry run and stepping actions hold a copy of the id, so they act on the macro the menu was
// filled for.
void EditorHeader::fillRunMenu(QMenu& menu) {
  const Uuid id = context_.current().id;
  AppModel* app = &context_.app;
  connect(menu.addAction(QStringLiteral("Dry Run")), &QAction::triggered, this, [app, id] { app->dryRun(id); });
  explain(menu, QStringLiteral("Shows what each step would do. Nothing is changed."));
  menu.addSeparator();
  connect(menu.addAction(QStringLiteral("Step Through")), &QAction::triggered, this, [app, id] { app->stepper().start(id); });
  explain(menu, QStringLiteral("Carries out one step at a time, for real, waiting for you between them."));
  // Test values stand in for what a trigger hands over, so a macro whose triggers give no outputs
  // doesn't get this entry.
  if (!app->questions().triggerOutputs(context_.current()).empty()) {
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Run with Test Values\u2026")), &QAction::triggered, this,
            [this] { if (showTestValues_) showTestValues_(); });
    explain(menu, QStringLiteral("Choose what the trigger brings, or use what it really brought last time."));
  }
}

void EditorHeader::openStylePicker() {
  // One popup at a time: popup_ is null exactly while none exists.
  if (popup_ != nullptr) return;
  auto* popup = new QFrame(this, Qt::Popup);
  popup->setObjectName(QStringLiteral("stylePopup"));
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto* column = Kit::column(popup);
  picker_ = new MacroStylePicker(context_.macro, context_.app.registry(), popup);
  column->addWidget(picker_);
  popup_ = popup;
  // Closing deletes the popup and the picker, its child, with it. Both pointers are cleared here,
  // so refresh() doesn't reach a deleted picker and the badge can open a new one.
  connect(popup, &QObject::destroyed, this, [this] {
    popup_ = nullptr;
    picker_ = nullptr;
  });
  popup->adjustSize();
  // A popup is a window of its own, so it is placed in screen coordinates: its top left corner at
  // the badge's bottom left.
  popup->move(badge_->mapToGlobal(QPoint(0, badge_->height())));
  popup->show();
}

// Draws the whole background itself, without the frame's own painting: a rounded card whose tint
// fades from the left edge to the right.
void EditorHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), 16, 16);
  const QColor tint = Theme::color(tint_, Theme::appearanceOf(*this));
  QLinearGradient fill(rect().topLeft(), rect().topRight());
  fill.setColorAt(0, Theme::faded(tint, 0.13));
  fill.setColorAt(1, Theme::faded(tint, 0.04));
  painter.fillPath(card, fill);
}

}  // namespace brindlet
