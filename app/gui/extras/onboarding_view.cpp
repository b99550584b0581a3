#include "gui/extras/onboarding_view.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/app_info.h"
#include "gui/extras/choice_row.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/plain_label.h"
#include "gui/mark/mark_view.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/symbols.h"
#include "core/linux_wording.h"
#include "core/qt_text.h"

namespace brindlet {

namespace {

QFont sized(int pixels, QFont::Weight weight = QFont::Normal) {
  QFont font = Theme::font(Theme::TextStyle::body, weight);
  font.setPixelSize(pixels);
  return font;
}

QLabel* wrappedWords(const QString& shown, QWidget* parent, bool secondary = false) {
  auto* label = Kit::label(shown, parent);
  label->setWordWrap(true);
  if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

// A badge beside a title over a line of detail.
QWidget* point(const std::string& symbol, Theme::ThemeColor colour, const QString& title, const QString& detail,
               QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  layout->addWidget(new IconBadge(symbol, colour, 28, row), 0, Qt::AlignTop);
  auto* column = new QVBoxLayout();
  column->setSpacing(1);
  auto* heading = wrappedWords(title, row);
  heading->setFont(Theme::font(Theme::TextStyle::body, QFont::Medium));
  column->addWidget(heading);
  auto* line = wrappedWords(detail, row, true);
  line->setFont(Theme::font(Theme::TextStyle::callout));
  column->addWidget(line);
  layout->addLayout(column, 1);
  return row;
}

// The step label, the title and the line under it of pages 1 to 3.
QWidget* heading(const QString& step, const QString& title, const QString& line, QWidget* parent) {
  auto* block = new QWidget(parent);
  auto* layout = new QVBoxLayout(block);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto* label = wrappedWords(step.toUpper(), block, true);
  QFont caption = Theme::font(Theme::TextStyle::caption, QFont::Bold);
  caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  label->setFont(caption);
  layout->addWidget(label);
  auto* big = wrappedWords(title, block);
  big->setFont(sized(22, QFont::Bold));
  layout->addWidget(big);
  if (!line.isEmpty()) layout->addWidget(wrappedWords(line, block, true));
  return block;
}

QVBoxLayout* pageColumn(QWidget* page, int spacing) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(30, 28, 30, 0);
  column->setSpacing(spacing);
  return column;
}

}  // namespace

OnboardingView::OnboardingView(OnboardingGuide& guide, OnboardingFields fields, QWidget* parent)
    : QDialog(parent), guide_(guide), fields_(std::move(fields)) {
  setObjectName(QStringLiteral("onboarding"));
  setWindowTitle(QStringLiteral("Welcome Guide"));
  setFixedSize(width, height);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  pages_ = new QStackedWidget(this);
  pages_->addWidget(welcomePage());
  pages_->addWidget(actionPage());
  pages_->addWidget(startPage());
  pages_->addWidget(finishedPage());
  column->addWidget(pages_, 1);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  column->addWidget(line);

  auto* footer = new QHBoxLayout();
  footer->setContentsMargins(22, 14, 22, 14);
  left_ = new QPushButton(this);
  left_->setObjectName(QStringLiteral("left"));
  left_->setAutoDefault(false);
  connect(left_, &QPushButton::clicked, this, [this] {
    if (guide_.page() == 0) return guide_.skip();
    guide_.back();
  });
  footer->addWidget(left_);
  footer->addStretch(1);
  auto* dots = new QHBoxLayout();
  dots->setSpacing(6);
  for (int page = 0; page <= OnboardingGuide::lastPage; ++page) {
    auto* dot = Kit::label(this);
    dot->setFixedSize(7, 7);
    dots_.append(dot);
    dots->addWidget(dot);
  }
  footer->addLayout(dots);
  footer->addStretch(1);
  right_ = new QPushButton(this);
  right_->setObjectName(QStringLiteral("right"));
  right_->setDefault(true);
  connect(right_, &QPushButton::clicked, this, [this] { guide_.goOn(); });
  footer->addWidget(right_);
  column->addLayout(footer);

  connect(&guide_, &OnboardingGuide::changed, this, &OnboardingView::refresh);
  refresh();
}

QWidget* OnboardingView::welcomePage() {
  auto* page = new QWidget(this);
  auto* column = pageColumn(page, 18);
  column->addWidget(new MarkView(60, page));
  auto* title = wrappedWords(QStringLiteral("Welcome to ") + toQt(AppInfo::name), page);
  title->setFont(sized(26, QFont::Bold));
  column->addWidget(title);
  auto* intro = wrappedWords(toQt(AppInfo::name) + toQt(LinuxWording::welcome), page, true);
  intro->setFont(sized(15));
  column->addWidget(intro);
  auto* points = new QVBoxLayout();
  points->setSpacing(12);
  points->addWidget(point("bolt.fill", Theme::ThemeColor::orange, QStringLiteral("A macro is a short list of steps"),
                          QStringLiteral("Open these apps. Show this message. Move that file."), page));
  points->addWidget(point("clock.fill", Theme::ThemeColor::orange, QStringLiteral("It starts when something happens"),
                          QStringLiteral("A time of day, a keyboard shortcut, joining a Wi-Fi network, an app opening."),
                          page));
  points->addWidget(point("menubar.rectangle", Theme::ThemeColor::blue, QStringLiteral("Or whenever you ask"),
                          toQt(LinuxWording::everyMacroInMenu), page));
  column->addLayout(points);
  auto* together = wrappedWords(QStringLiteral("Let's make one together. It takes about a minute."), page, true);
  together->setFont(Theme::font(Theme::TextStyle::callout));
  column->addWidget(together);
  column->addStretch(1);
  return page;
}

QWidget* OnboardingView::textField(const QString& placeholder, std::function<std::string(const OnboardingDraft&)> read,
                                   std::function<void(OnboardingDraft&, const std::string&)> write) {
  auto* edit = new QLineEdit(QString::fromStdString(read(guide_.draft())), this);
  edit->setPlaceholderText(placeholder);
  edit->setAccessibleName(placeholder);
  connect(edit, &QLineEdit::textEdited, this, [this, write](const QString& typed) {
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
  OnboardingGuide* guide = &guide_;
  return make(Binding<std::string>([guide, member] { return guide->draft().*member; },
                                   [guide, member](const std::string& value) {
                                     OnboardingDraft draft = guide->draft();
                                     draft.*member = value;
                                     guide->setDraft(std::move(draft));
                                   }),
              this);
}

QWidget* OnboardingView::actionPage() {
  using Action = OnboardingDraft::Action;
  auto* page = new QWidget(this);
  auto* column = pageColumn(page, 14);
  column->addWidget(heading(QStringLiteral("Step 1 of 2"), QStringLiteral("What should it do?"),
                            QStringLiteral("Pick one thing. You can add more steps later."), page));
  for (const Action action : OnboardingDraft::allActions()) {
    QWidget* detail = nullptr;
    if (action == Action::notify) detail = field({}, QStringLiteral("Message"), &OnboardingDraft::message);
    if (action == Action::speak) detail = field({}, QStringLiteral("What to say"), &OnboardingDraft::spoken);
    if (action == Action::openApp) detail = field(fields_.app, QStringLiteral("Choose an app"), &OnboardingDraft::app);
    const auto& choice = OnboardingDraft::choice(action);
    auto* row = new ChoiceRow(std::string(choice.icon), Theme::ThemeColor::blue, toQt(choice.title), detail, [this, action] {
      OnboardingDraft draft = guide_.draft();
      draft.action = action;
      guide_.setDraft(std::move(draft));
    }, page);
    actionRows_.emplace_back(row, action);
    column->addWidget(row);
  }
  column->addStretch(1);
  return page;
}

QWidget* OnboardingView::startPage() {
  using Start = OnboardingDraft::Start;
  auto* page = new QWidget(this);
  auto* column = pageColumn(page, 14);
  column->addWidget(heading(QStringLiteral("Step 2 of 2"), QStringLiteral("When should it happen?"),
                            toQt(LinuxWording::alwaysInMenu), page));
  OnboardingGuide* guide = &guide_;
  for (const Start start : OnboardingDraft::allStarts()) {
    QWidget* detail = nullptr;
    if (start == Start::hotkey && fields_.hotkey) {
      detail = fields_.hotkey(Binding<Value>([guide] { return guide->draft().hotkey; },
                                             [guide](const Value& shortcut) {
                                               OnboardingDraft draft = guide->draft();
                                               draft.hotkey = shortcut;
                                               guide->setDraft(std::move(draft));
                                             }),
                              page);
    }
    if (start == Start::time) detail = field(fields_.time, QStringLiteral("09:00"), &OnboardingDraft::time);
    if (start == Start::appOpens) {
      detail = field(fields_.app, QStringLiteral("Choose an app"), &OnboardingDraft::triggerApp);
    }
    const auto& choice = OnboardingDraft::choice(start);
    auto* row = new ChoiceRow(std::string(choice.icon), Theme::ThemeColor::orange, toQt(choice.title), detail, [this, start] {
      OnboardingDraft draft = guide_.draft();
      draft.start = start;
      guide_.setDraft(std::move(draft));
    }, page);
    startRows_.emplace_back(row, start);
    column->addWidget(row);
  }
  column->addStretch(1);
  return page;
}

QWidget* OnboardingView::finishedPage() {
  auto* page = new QWidget(this);
  auto* column = pageColumn(page, 16);
  column->addWidget(heading(QStringLiteral("All set"), QStringLiteral("Your first macro is ready"), {}, page));
  auto* box = new QFrame(page);
  box->setObjectName(QStringLiteral("finishedMacro"));
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(14, 14, 14, 14);
  boxColumn->setSpacing(8);
  name_ = new QLineEdit(box);
  name_->setObjectName(QStringLiteral("name"));
  name_->setPlaceholderText(QStringLiteral("Name"));
  name_->setAccessibleName(QStringLiteral("Name"));
  name_->setFont(sized(15));
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& typed) { guide_.setName(typed.toStdString()); });
  boxColumn->addWidget(name_);
  sentence_ = wrappedWords({}, box);
  sentence_->setObjectName(QStringLiteral("sentence"));
  sentence_->setFont(sized(15));
  boxColumn->addWidget(sentence_);
  column->addWidget(box);

  auto* tryRow = new QHBoxLayout();
  tryRow->setSpacing(12);
  auto* tryIt = new QPushButton(QStringLiteral("Try It Now"), page);
  tryIt->setObjectName(QStringLiteral("tryItNow"));
  tryIt->setAutoDefault(false);
  tryIt->setIcon(QIcon(Theme::symbol("play.fill", Theme::color(Theme::Semantic::primaryText, Theme::appearanceOf(*this)),
                                     14, devicePixelRatioF())));
  connect(tryIt, &QPushButton::clicked, this, [this] { guide_.tryIt(); });
  tryRow->addWidget(tryIt);
  result_ = wrappedWords({}, page);
  result_->setObjectName(QStringLiteral("runResult"));
  tryRow->addWidget(result_, 1);
  column->addLayout(tryRow);

  auto* points = new QVBoxLayout();
  points->setSpacing(10);
  points->addWidget(point("menubar.rectangle", Theme::ThemeColor::blue, toQt(LinuxWording::findItInMenu),
                          QStringLiteral("Click ") + toQt(AppInfo::name) + toQt(LinuxWording::iconInPanel), page));
  points->addWidget(point("slider.horizontal.3", Theme::ThemeColor::purple, QStringLiteral("Change it any time"),
                          QStringLiteral("Press Done to see it in the editor, where you can add steps, conditions and "
                                         "other ways to start it."),
                          page));
  points->addWidget(point("square.grid.2x2.fill", Theme::ThemeColor::green, QStringLiteral("Want ideas?"),
                          QStringLiteral("New Macro has a gallery of ready-made examples."), page));
  column->addLayout(points);
  column->addStretch(1);
  return page;
}

void OnboardingView::refresh() {
  const int page = std::min(guide_.page(), OnboardingGuide::lastPage);
  pages_->setCurrentIndex(page);
  static const std::array<const char*, 4> leftTitles{"Skip the Guide", "Back", "Back", ""};
  static const std::array<const char*, 4> rightTitles{"Make My First Macro", "Continue", "Create It", "Done"};
  left_->setText(QString::fromUtf8(leftTitles[static_cast<std::size_t>(page)]));
  left_->setAccessibleName(left_->text());
  left_->setVisible(page < OnboardingGuide::lastPage);
  right_->setText(QString::fromUtf8(rightTitles[static_cast<std::size_t>(page)]));
  right_->setAccessibleName(right_->text());
  right_->setEnabled(guide_.canGoOn());
  const auto appearance = Theme::appearanceOf(*this);
  for (int dot = 0; dot < dots_.size(); ++dot) {
    const QColor colour = dot == page ? Theme::color(Theme::ThemeColor::brand, appearance)
                                      : Theme::faded(Theme::color(Theme::Semantic::primaryText, appearance), 0.15);
    QPixmap circle(7 * 2, 7 * 2);
    circle.setDevicePixelRatio(2);
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0, 0, 7, 7));
    dots_[dot]->setPixmap(circle);
  }
  const OnboardingDraft& draft = guide_.draft();
  for (auto& [row, action] : actionRows_) row->setSelected(draft.action == action);
  for (auto& [row, start] : startRows_) row->setSelected(draft.start == start);
  const QString name = QString::fromStdString(draft.name);
  if (name_->text() != name) name_->setText(name);
  const auto appName = fields_.appName ? fields_.appName : [](const std::string& id) { return id; };
  sentence_->setText(QString::fromStdString(draft.sentence(appName)));
  const auto result = guide_.runResult();
  result_->setText(QString::fromStdString(result.text));
  QPalette ink = result_->palette();
  using Kind = OnboardingGuide::RunResult::Kind;
  ink.setColor(QPalette::WindowText, result.kind == Kind::worked   ? Theme::color(Theme::ThemeColor::green, appearance)
                                     : result.kind == Kind::failed ? Theme::color(Theme::ThemeColor::red, appearance)
                                                                   : Theme::color(Theme::Semantic::secondaryText, appearance));
  result_->setPalette(ink);
}

void OnboardingView::closeEvent(QCloseEvent* event) {
  // The window manager's close button leaves it open; the program's own closing goes on.
  if (event->spontaneous()) return event->ignore();
  QDialog::closeEvent(event);
}

void OnboardingView::keyPressEvent(QKeyEvent* event) {
  // Not dismissed by Escape: only Skip the Guide and Done end it.
  if (event->key() == Qt::Key_Escape) return event->accept();
  QDialog::keyPressEvent(event);
}

}  // namespace brindlet
