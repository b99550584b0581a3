/*
 * Shows the guide's state as a dialog of four stacked pages over a footer, and sends input back to
 * the guide. Buttons, rows and fields change only the guide; its changed signal runs refresh(),
 * which brings the page, titles, marks and results in line with it. Both sides compare texts
 * before writing, so an edit doesn't go round in circles. Size takes a separate path: a layout
 * request from the pages schedules fitContent(), which fixes the window's size within its screen.
 */
#include "gui/extras/onboarding_view.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

#include "gui/extras/choice_row.h"
#include "gui/kit/divider.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/text_font.h"
#include "gui/kit/text_tint.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

// The guide is held by reference and has to live until the destructor has disconnected from it.
// fields_ must be set before the pages are built, because their builders read it.
OnboardingView::OnboardingView(OnboardingGuide& guide, OnboardingFields fields, QWidget* parent)
    : QDialog(parent), guide_(guide), fields_(std::move(fields)) {
  setObjectName(QStringLiteral("onboarding"));
  setWindowTitle(QStringLiteral("Welcome Guide"));
  // A title and no close button: the window manager offers no close the guide would refuse.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* column = Kit::column(this, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("pagesScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pages_ = new QStackedWidget(scroll);
  // The order here is the page number: refresh() uses guide_.page() as the index into this stack
  // and into its button titles.
  pages_->addWidget(welcomePage());
  pages_->addWidget(actionPage());
  pages_->addWidget(startPage());
  pages_->addWidget(finishedPage());
  // A person meets a choice, then what it holds.
  for (auto& [row, action] : actionRows_) row->putBeforeDetail();
  for (auto& [row, start] : startRows_) row->putBeforeDetail();
  scroll->setWidget(pages_);
  column->addWidget(scroll, 1);
  auto* line = new Kit::Divider(this);
  // fitContent() reads the divider's height as item 1 of this layout, so putting anything before
  // it means changing that index.
  column->addWidget(line);

  footer_ = new QWidget(this);
  auto* footer = new QHBoxLayout(footer_);
  footer->setContentsMargins(Kit::margins(Space::wide, Space::loose));
  left_ = new QPushButton(footer_);
  left_->setObjectName(QStringLiteral("left"));
  // Keeps Return with the right button even while this one has the focus.
  left_->setAutoDefault(false);
  connect(left_, &QPushButton::clicked, this, [this] {
    if (guide_.page() == 0) return guide_.skip();
    guide_.back();
  });
  footer->addWidget(left_);
  footer->addStretch(1);
  auto* dots = new QHBoxLayout();
  dots->setSpacing(Space::close);
  // Pages count from 0 but are named from 1, so page 0 of four is "Page 1 of 4".
  for (int page = 0; page <= OnboardingGuide::lastPage; ++page) {
    auto* dot = Kit::label(footer_);
    dot->setFixedSize(7, 7);
    dot->setAccessibleName(QStringLiteral("Page %1 of %2").arg(page + 1).arg(OnboardingGuide::lastPage + 1));
    dots_.append(dot);
    dots->addWidget(dot);
  }
  footer->addLayout(dots);
  footer->addStretch(1);
  right_ = new QPushButton(footer_);
  right_->setObjectName(QStringLiteral("right"));
  right_->setDefault(true);
  connect(right_, &QPushButton::clicked, this, [this] { guide_.goOn(); });
  footer->addWidget(right_);
  column->addWidget(footer_);

  connect(&guide_, &OnboardingGuide::changed, this, &OnboardingView::refresh);
  // Has to follow the building of the pages and footer, since it writes to their widgets. As
  // shownPage_ is still -1, this first call also sets the focus.
  refresh();
  Kit::PaletteFollower::follow(*this, QStringLiteral("dots"), [this] { drawDots(); });
  // A page whose content grows (a choice's detail, the sentence of a held shortcut) asks again.
  pages_->installEventFilter(this);
  Kit::followFont(*this, QStringLiteral("guideSize"), [this] { fitContent(); });
}

// Qt would drop this connection by itself only in the base destructors, when the members that
// refresh() reads are already gone.
OnboardingView::~OnboardingView() { disconnect(&guide_, nullptr, this, nullptr); }

QWidget* OnboardingView::textField(const QString& placeholder, std::function<std::string(const OnboardingDraft&)> read,
                                   std::function<void(OnboardingDraft&, const std::string&)> write) {
  auto* edit = new QLineEdit(QString::fromStdString(read(guide_.draft())), this);
  edit->setPlaceholderText(placeholder);
  edit->setAccessibleName(placeholder);
  // Whatever changed the text: typing, or assistive technology setting it.
  connect(edit, &QLineEdit::textChanged, this, [this, read, write](const QString& typed) {
    // The lambda holds its own copies of read and write, which outlive this call. Text equal to
    // the draft's is dropped, so the guide isn't handed an unchanged draft.
    if (typed.toStdString() == read(guide_.draft())) return;
    OnboardingDraft draft = guide_.draft();
    write(draft, typed.toStdString());
    guide_.setDraft(std::move(draft));
  });
  return edit;
}

QWidget* OnboardingView::field(const std::function<QWidget*(Binding<std::string>, QWidget*)>& make,
                               const QString& placeholder, std::string OnboardingDraft::*member) {
  if (!make) {
    return textField(placeholder, [member](const OnboardingDraft& d) { return d.*member; },
                     [member](OnboardingDraft& d, const std::string& typed) { d.*member = typed; });
  }
  // The binding captures the guide and the member pointer, so one function serves every string in
  // the draft and the field doesn't depend on the view.
  OnboardingGuide* guide = &guide_;
  return make(Binding<std::string>([guide, member] { return guide->draft().*member; },
                                   [guide, member](const std::string& value) {
                                     OnboardingDraft draft = guide->draft();
                                     draft.*member = value;
                                     guide->setDraft(std::move(draft));
                                   }),
              this);
}

void OnboardingView::refresh() {
  // The limit keeps the index inside the stack and the title tables, which have an entry for each
  // of the four pages; a new page needs a new title in both.
  const int page = std::min(guide_.page(), OnboardingGuide::lastPage);
  pages_->setCurrentIndex(page);
  static const std::array<const char*, 4> leftTitles{"Skip the Guide", "Back", "Back", ""};
  static const std::array<const char*, 4> rightTitles{"Make My First Macro", "Continue", "Create It", "Done"};
  left_->setText(QString::fromUtf8(leftTitles[static_cast<std::size_t>(page)]));
  left_->setAccessibleName(left_->text());
  // The last page has no way back, so its empty title is never shown.
  left_->setVisible(page < OnboardingGuide::lastPage);
  right_->setText(QString::fromUtf8(rightTitles[static_cast<std::size_t>(page)]));
  right_->setAccessibleName(right_->text());
  right_->setEnabled(guide_.canGoOn());
  drawDots();
  const OnboardingDraft& draft = guide_.draft();
  for (auto& [row, action] : actionRows_) {
    if (draft.action == action) row->setChosen();
  }
  for (auto& [row, start] : startRows_) {
    if (draft.start == start) row->setChosen();
  }
  // Null when no shortcut factory was given, as the start page then builds no notice.
  if (heldShortcut_ != nullptr) heldShortcut_->setVisible(guide_.shortcutProblem().has_value());
  const QString name = QString::fromStdString(draft.name);
  // Setting the text moves the cursor to the end, so while someone types in the middle of the name
  // the field must be left alone.
  if (name_->text() != name) name_->setText(name);
  const auto appName = fields_.appName ? fields_.appName : [](const std::string& id) { return id; };
  sentence_->setText(QString::fromStdString(draft.sentence(appName, guide_.madeShortcutHeld())));
  const auto result = guide_.runResult();
  result_->setText(QString::fromStdString(result.text));
  // In any other state the mark is hidden and the text takes the secondary colour.
  const bool ended = result.kind == OnboardingGuide::RunResult::Kind::worked ||
                     result.kind == OnboardingGuide::RunResult::Kind::failed;
  resultMark_->setVisible(ended);
  if (ended) {
    const bool worked = result.kind == OnboardingGuide::RunResult::Kind::worked;
    showSymbol(*resultMark_, worked ? "checkmark.circle.fill" : "xmark.circle.fill", 14, [worked](const QWidget& shown) {
      return Theme::color(worked ? Theme::ThemeColor::green : Theme::ThemeColor::red, Theme::appearanceOf(shown));
    });
  }
  using Kind = OnboardingGuide::RunResult::Kind;
  Kit::tintText(*result_, result.kind == Kind::worked   ? Kit::Ink(Theme::ThemeColor::green)
                          : result.kind == Kind::failed ? Kit::Ink(Theme::ThemeColor::red)
                                                        : Kit::Ink(Theme::Semantic::secondaryText));
  // Only a change of page moves the focus; otherwise a refresh during typing would take it out of
  // the field. It comes last because it reads the button's enabled state and the chosen row, both
  // set above.
  if (page != shownPage_) focusOnArrival(page);
}

void OnboardingView::fitContent() {
  // Cleared first, so that a layout request caused by the resizing below can schedule another
  // pass.
  fitting_ = false;
  // A window stays within its screen; a guide shown inside another widget (a picture's) has none.
  const QScreen* shown = isWindow() ? screen() : nullptr;
  const QRect room = shown != nullptr ? shown->availableGeometry() : QRect();
  // The window manager's frame around the window, once it has one.
  const QSize frame = frameGeometry().size() - size();
  int wide = Theme::widthAt(designWidth);
  // The frame counts against the screen too: with 700 pixels of height available and a frame of
  // 30, content that asks for 760 gets 670 and the pages scroll.
  if (room.isValid()) wide = std::min(wide, room.width() - frame.width());
  // The stack measures all its pages, so the tallest sets the height and the window keeps its size
  // from page to page.
  const int paged = pages_->hasHeightForWidth() ? pages_->heightForWidth(wide) : pages_->sizeHint().height();
  const int divider = layout()->itemAt(1)->sizeHint().height();
  int tall = paged + divider + footer_->sizeHint().height();
  if (room.isValid()) tall = std::min(tall, room.height() - frame.height());
  // An unchanged size is left alone, which ends the cycle of layout request and fitting.
  if (size() != QSize(wide, tall)) setFixedSize(wide, tall);
}

bool OnboardingView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pages_ && event->type() == QEvent::LayoutRequest && !fitting_) {
    // Several requests before the timer fires lead to one fitting. The zero delay lets the current
    // layout work finish first, and the timer is dropped if the view is destroyed before then.
    fitting_ = true;
    QTimer::singleShot(0, this, [this] { fitContent(); });
  }
  return QDialog::eventFilter(watched, event);
}

// A page opens with the focus on its default button, so Return does what that button says; while
// that button waits for an answer, on the page's chosen row.
void OnboardingView::focusOnArrival(int page) {
  shownPage_ = page;
  if (right_->isEnabled()) return right_->setFocus(Qt::OtherFocusReason);
  // The rows were created with the page as their parent, so a search of direct children finds
  // them. If none is checked, the focus stays where it was.
  for (ChoiceRow* row : pages_->currentWidget()->findChildren<ChoiceRow*>(Qt::FindDirectChildrenOnly)) {
    if (row->isChecked()) return row->setFocus(Qt::OtherFocusReason);
  }
}

// The page's dot in the brand colour, the others faint, in the appearance the guide is drawn in.
void OnboardingView::drawDots() {
  const int page = std::min(guide_.page(), OnboardingGuide::lastPage);
  const auto appearance = Theme::appearanceOf(*this);
  for (int dot = 0; dot < dots_.size(); ++dot) {
    const QColor colour = dot == page ? Theme::color(Theme::ThemeColor::brand, appearance)
                                      : Theme::faded(Theme::color(Theme::Semantic::primaryText, appearance), 0.15);
    // Drawn at twice the size, 14 by 14 pixels for a 7 by 7 label, to stay sharp on dense screens;
    // the painter still works in the 7 by 7 units.
    QPixmap circle(7 * 2, 7 * 2);
    circle.setDevicePixelRatio(2);
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0, 0, 7, 7));
    dots_[dot]->setPixmap(circle);
    // Tells assistive technology what the colour shows, and clears it from the dot of the page
    // just left.
    dots_[dot]->setAccessibleDescription(dot == page ? QStringLiteral("This page") : QString());
  }
}

void OnboardingView::closeEvent(QCloseEvent* event) {
  // The window manager's close button leaves it open; the program's own closing goes on.
  if (event->spontaneous()) return event->ignore();
  QDialog::closeEvent(event);
}

void OnboardingView::keyPressEvent(QKeyEvent* event) {
  // Not dismissed by Escape: only Skip the Guide and Done end it.
  if (event->key() == Qt::Key_Escape) return event->accept();
  // Other keys go on to QDialog, which lets Return press the default button.
  QDialog::keyPressEvent(event);
}

}  // namespace brindlet
