/*
 * Shows a form whose state lives in form_, with the widgets as its picture. An edit goes into
 * form_ first, and refresh() then writes the widgets from it, so one change can alter the steps,
 * the test switch, the problem line and the button together. connectAccount() asks form_ for a
 * request, hands it to the payments object and gets the outcome through a callback, which closes
 * the sheet or shows what went wrong. When a key is replaced, the provider choice and the naming
 * step are left out.
 */
#include "gui/settings/add_account_sheet.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/application/topics/payment_accounts.h"
#include "core/qt_text.h"
#include "gui/kit/divider.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/segmented_choice.h"
#include "gui/kit/sheet_heading.h"
#include "gui/kit/symbol_label.h"
#include "gui/kit/text_font.h"
#include "gui/settings/settings_panel.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// The step's number, white in a circle of the brand colour.
class StepNumber final : public QWidget {
 public:
  // The fixed square makes the ellipse drawn in rect() a circle.
  StepNumber(int number, QWidget* parent) : QWidget(parent), number_(QString::number(number)) { setFixedSize(24, 24); }

 protected:
  // Colours are looked up at each paint, so a change of appearance shows at the next one. The pen
  // is off while the circle is filled, to leave no outline, and has to be set again for the number
  // because text is drawn with the pen.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(*this)));
    painter.drawEllipse(rect());
    painter.setPen(Theme::color(Theme::Semantic::onTint, Theme::appearanceOf(*this)));
    painter.setFont(Theme::font(Theme::TextStyle::callout, QFont::Black));
    painter.drawText(rect(), Qt::AlignCenter, number_);
  }

 private:
  QString number_;
};

// What a step says.
constexpr Kit::LabelStyle stepWords{.wraps = true};
// The notes under a step.
constexpr Kit::LabelStyle stepNote{.text = Theme::TextStyle::caption, .secondary = true, .wraps = true};

// Indented under its step's title.
QWidget* underStep(QLayout* content, QWidget* parent) {
  auto* holder = new QWidget(parent);
  content->setContentsMargins(Space::stepContentIndent, 0, 0, 0);
  // The holder becomes the parent of the widgets in the layout, also of those added later.
  // refresh() counts on this when it makes new rows under allowList_->parentWidget().
  holder->setLayout(content);
  return holder;
}

}  // namespace

AddAccountSheet::AddAccountSheet(PaymentAccounts& payments, std::optional<PaymentAccount> replacing, QWidget* parent)
    : QDialog(parent), payments_(payments), form_(std::move(replacing)) {
  setObjectName(QStringLiteral("add-account"));
  setWindowTitle(toQt(form_.title()));
  setWindowModality(Qt::WindowModal);
  // With the width fixed, only the height has to follow the content; event() works it out for this
  // width.
  setFixedWidth(560);
  auto* outer = Kit::column(this, 0);

  auto* formArea = new QVBoxLayout();
  formArea->setContentsMargins(Kit::margins(Space::wide));
  formArea->setSpacing(Space::large);
  formArea->addLayout(Kit::sheetHeading(toQt(form_.title()), toQt(form_.subtitle()), this));

  if (form_.isAdding()) {
    providers_ = new SegmentedChoice(SegmentedChoice::Look::segments, QStringLiteral("Provider"), this);
    for (PaymentProvider provider : allPaymentProviders) {
      // The provider's enum value serves as the segment's id, and the callback below casts it
      // back.
      providers_->add(static_cast<int>(provider), toQt(name(provider)),
                      QStringLiteral("provider-") + toQt(rawValue(provider)));
    }
    providers_->onChosen = [this](int id) {
      form_.chooseProvider(static_cast<PaymentProvider>(id));
      refresh();
    };
    formArea->addWidget(providers_);
  }
  // Makes the fields, labels and buttons of the steps, which refresh() writes to without checking
  // them, so it has to run before the refresh at the end.
  formArea->addWidget(makeSteps());
  keyLine_ = new SymbolLabel("lock.fill", "", Theme::TextStyle::caption, this);
  formArea->addWidget(keyLine_);
  problem_ = new SymbolLabel("exclamationmark.triangle.fill", "", Theme::TextStyle::callout, this);
  problem_->setObjectName(QStringLiteral("problem"));
  formArea->addWidget(problem_);
  outer->addLayout(formArea);
  outer->addStretch(1);
  auto* divider = new Kit::Divider(this);
  outer->addWidget(divider);

  auto* bar = new QHBoxLayout();
  bar->setContentsMargins(Kit::margins(Space::wide, Space::loose));
  progress_ = new QWidget(this);
  auto* progressRow = Kit::row(progress_);
  auto* spinner = new QProgressBar(progress_);
  // A range from 0 to 0 makes the bar a busy indicator, as there is no measure of how far the
  // check has come.
  spinner->setRange(0, 0);
  spinner->setFixedWidth(48);
  spinner->setTextVisible(false);
  progressRow->addWidget(spinner);
  progressText_ = Kit::label(progress_);
  progressText_->setForegroundRole(QPalette::PlaceholderText);
  progressRow->addWidget(progressText_);
  bar->addWidget(progress_);
  bar->addStretch(1);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  // Push buttons in a dialog are auto-default, so a focused Cancel would otherwise take Return
  // away from the primary button.
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bar->addWidget(cancel);
  primary_ = new QPushButton(toQt(form_.primaryTitle()), this);
  primary_->setObjectName(QStringLiteral("connect"));
  primary_->setDefault(true);
  connect(primary_, &QPushButton::clicked, this, [this] { connectAccount(); });
  bar->addWidget(primary_);
  outer->addLayout(bar);
  // Fills in the texts left blank so far and hides the problem and progress parts if form_ has
  // nothing for them.
  refresh();
}

// `trailing` may be null. The title and the trailing widget move under the new row when they are
// added. Aligning to the top keeps the number and the button beside the title's first line when it
// wraps.
QWidget* AddAccountSheet::stepRow(int number, QLabel* title, QWidget* trailing) {
  auto* row = new QWidget(this);
  auto* layout = Kit::row(row, Space::regular);
  layout->addWidget(new StepNumber(number, row), 0, Qt::AlignTop);
  layout->addWidget(title, 1);
  if (trailing) {
    layout->addSpacing(Space::medium);
    layout->addWidget(trailing, 0, Qt::AlignTop);
  }
  return row;
}

QWidget* AddAccountSheet::makeSteps() {
  auto* panel = new SettingsPanel(SettingsPanel::Fill::wash, 0.04, this);
  auto* steps = new QVBoxLayout(panel);
  steps->setContentsMargins(Kit::margins(Space::loose));
  steps->setSpacing(Space::regular);

  whereStep_ = Kit::label({}, stepWords, panel);
  open_ = new QPushButton(panel);
  open_->setObjectName(QStringLiteral("open-dashboard"));
  connect(open_, &QPushButton::clicked, this, [this] {
    // The address is read at the click, so it belongs to the provider chosen at that moment. An
    // address that doesn't parse strictly or has no scheme is not opened, and the click does
    // nothing.
    const QUrl url(toQt(form_.advice().url), QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty()) QDesktopServices::openUrl(url);
  });
  steps->addWidget(stepRow(1, whereStep_, open_));

  steps->addWidget(stepRow(2, Kit::label(QStringLiteral("Allow only this:"), stepWords, panel), nullptr));
  // Stays empty here: the rows depend on the provider, so refresh() fills it.
  allowList_ = new QVBoxLayout();
  allowList_->setSpacing(Space::small);
  steps->addWidget(underStep(allowList_, panel));

  steps->addWidget(stepRow(3, Kit::label(QStringLiteral("Paste the key here."), stepWords, panel), nullptr));
  auto* keyArea = new QVBoxLayout();
  keyArea->setSpacing(Space::medium);
  key_ = new QLineEdit(panel);
  key_->setObjectName(QStringLiteral("key"));
  key_->setAccessibleName(QStringLiteral("Key"));
  key_->setPlaceholderText(QStringLiteral("Key"));
  key_->setEchoMode(QLineEdit::Password);
  Kit::setTextFont(*key_, Theme::TextStyle::body, QFont::Normal, true);
  // textEdited comes only from the user's typing and not from setText(), so refresh() can write
  // this field without ending up here again.
  connect(key_, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.setKey(text.toStdString());
    refresh();
  });
  connect(key_, &QLineEdit::returnPressed, this, [this] { connectAccount(); });
  keyArea->addWidget(key_);
  testMode_ = new QCheckBox(panel);
  testMode_->setObjectName(QStringLiteral("test-mode"));
  connect(testMode_, &QCheckBox::toggled, this, [this](bool on) {
    form_.setTestMode(on);
    refresh();
  });
  keyArea->addWidget(testMode_);
  steps->addWidget(underStep(keyArea, panel));

  // Replacing a key passes no label on, so there is nothing to name then.
  if (form_.isAdding()) {
    steps->addWidget(stepRow(4, Kit::label(QStringLiteral("Give it a name."), stepWords, panel), nullptr));
    auto* nameArea = new QVBoxLayout();
    nameArea->setSpacing(Space::small);
    label_ = new QLineEdit(panel);
    label_->setObjectName(QStringLiteral("label"));
    label_->setAccessibleName(QStringLiteral("Name"));
    label_->setPlaceholderText(QStringLiteral("For example, the business or product it's for"));
    connect(label_, &QLineEdit::textEdited, this, [this](const QString& text) {
      form_.setLabel(text.toStdString());
      refresh();
    });
    connect(label_, &QLineEdit::returnPressed, this, [this] { connectAccount(); });
    nameArea->addWidget(label_);
    nameArea->addWidget(Kit::label(
        QStringLiteral("You'll choose the account by this name in a macro, and it's shown in notifications."), stepNote, panel));
    steps->addWidget(underStep(nameArea, panel));
  }
  return panel;
}

void AddAccountSheet::connectAccount() {
  const auto request = form_.connect(payments_.hasMonitor(), payments_.accounts());
  // Comes before the early return so that what form_ changed is shown either way: a problem when
  // there is no request, the progress when there is one.
  refresh();
  if (!request) return;
  // The answer may come after the sheet was cancelled and deleted. The guarded pointer is null by
  // then, and the callback returns without touching anything.
  QPointer<AddAccountSheet> self(this);
  auto done = [self](std::exception_ptr failure) {
    if (!self) return;
    // A null pointer means success. form_ has to hear the outcome before refresh(), which shows
    // the state form_ is in.
    self->form_.finished(failure);
    if (failure) {
      self->refresh();
      return;
    }
    // No refresh() follows on success: it would copy form_'s key back into the field if the two
    // differed.
    self->key_->clear();
    self->accept();
  };
  if (request->replacingID) {
    payments_.replaceKey(*request->replacingID, request->key, request->testMode, done);
  } else {
    payments_.add(request->provider, request->label, request->key, request->testMode, done);
  }
}

// Runs after each keystroke as well as after a choice or an answer, so the parts that would lose
// the cursor or be rebuilt for nothing are compared first. It must not set off the handlers that
// call it.
void AddAccountSheet::refresh() {
  // There is no provider choice when a key is being replaced.
  if (providers_) providers_->setChosen(static_cast<int>(form_.provider()));
  whereStep_->setText(toQt(form_.whereStep()));
  open_->setText(toQt(form_.openTitle()));
  open_->setAccessibleName(open_->text());

  const KeyAdvice& advice = form_.advice();
  // One item for each allowed entry, plus one for a note if there is one: two entries and a note
  // make 3. If the list holds 2 items, `same` is false at once, and the loop, which tests it
  // first, doesn't ask for items that aren't there. When the rows match, typing a key doesn't tear
  // them down and build them again.
  const int wanted = static_cast<int>(advice.allow.size()) + (advice.note.empty() ? 0 : 1);
  bool same = allowList_->count() == wanted;
  for (int i = 0; same && i < static_cast<int>(advice.allow.size()); ++i) {
    const auto* row = static_cast<SymbolLabel*>(allowList_->itemAt(i)->widget());
    same = row->text()->text() == toQt(advice.allow[i]);
  }
  if (!same) {
    Kit::clear(*allowList_);
    for (const std::string& allowed : advice.allow) {
      auto* row = new SymbolLabel("checkmark", allowed, Theme::TextStyle::callout, allowList_->parentWidget());
      Kit::setTextFont(*row->text(), Theme::TextStyle::callout, QFont::Medium);
      row->setSecondary(false);
      allowList_->addWidget(row);
    }
    if (!advice.note.empty()) {
      QLabel* note = Kit::label(toQt(advice.note), stepNote, allowList_->parentWidget());
      note->setContentsMargins(0, Space::tiny, 0, 0);
      allowList_->addWidget(note);
    }
  }

  {
    // toggled is also sent for setChecked(), so without the blocker a value coming from form_
    // would be handed back as the user's choice and start another refresh.
    const QSignalBlocker quiet(testMode_);
    testMode_->setChecked(form_.testMode());
  }
  testMode_->setText(toQt(form_.switchTitle()));
  testMode_->setAccessibleName(testMode_->text());
  // Once form_ knows the mode, the switch only shows it and can't be changed.
  testMode_->setEnabled(!form_.modeIsKnown());
  testMode_->setToolTip(toQt(form_.switchHelp()));
  // Writing the same text again would move the cursor to the end while the user edits in the
  // middle of the key.
  if (key_->text().toStdString() != form_.key()) key_->setText(toQt(form_.key()));

  keyLine_->set("lock.fill", form_.keyLine(), std::nullopt);
  problem_->setVisible(form_.problem().has_value());
  // The text is set only when there is a problem, as an empty optional must not be dereferenced;
  // the line is hidden otherwise.
  if (form_.problem()) problem_->set("exclamationmark.triangle.fill", *form_.problem(), Theme::ThemeColor::red);
  progress_->setVisible(form_.checking());
  progressText_->setText(toQt(form_.progressText()));
  primary_->setEnabled(form_.primaryEnabled());
}

// Keeps the sheet exactly as tall as its content. Qt sends a layout request when a part appears,
// disappears or changes its size, for example when the problem line shows or the provider's list
// gets longer. The base class handles the event first.
bool AddAccountSheet::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  if (event->type() == QEvent::LayoutRequest && layout() != nullptr) {
    const int needed = layout()->totalHeightForWidth(width());
    // If the content grows from 500 to 530, the minimum and the height both become 530, and the
    // next request finds them equal and stops there. When it shrinks back to 500, the minimum has
    // to be lowered first, or resize() would be held at 530.
    if (minimumHeight() != needed || height() != needed) {
      setMinimumHeight(needed);
      resize(width(), needed);
    }
  }
  return handled;
}

}  // namespace brindlet
