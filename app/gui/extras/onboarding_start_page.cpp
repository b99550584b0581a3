/*
 * Builds the page on which the first macro's start is picked, with a row for each start the draft
 * lists. Shortcut, time and app rows carry a field that edits the draft; the other rows have none.
 * Each edit copies the draft, changes one member and hands the copy to the guide. The shortcut's
 * field is wrapped together with a notice, which refresh() shows while the guide reports a
 * shortcut problem.
 */
#include <QPushButton>
#include <QVBoxLayout>

#include "core/linux_wording.h"
#include "core/qt_text.h"
#include "gui/extras/choice_row.h"
#include "gui/extras/onboarding_pages.h"
#include "gui/extras/onboarding_view.h"
#include "gui/fields/hotkey_field.h"
#include "gui/kit/layouts.h"
#include "gui/kit/symbol_label.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr const char* heldSymbol = "exclamationmark.triangle.fill";

}  // namespace

// Under the shortcut's field: the sentence while the desktop or another app holds the shortcut,
// and the offer to record another, which starts the field recording.
QWidget* OnboardingView::shortcutHeld(QWidget* field, QWidget* page) {
  auto* detail = new QWidget(page);
  auto* column = Kit::column(detail, Space::small);
  column->addWidget(field);
  heldShortcut_ = new QWidget(detail);
  heldShortcut_->setObjectName(QStringLiteral("shortcutHeld"));
  auto* row = Kit::row(heldShortcut_, Space::medium);
  // Marked as the editor marks a card's problem.
  const std::string sentence(LinuxWording::hotkeyConflict);
  auto* said = new SymbolLabel(heldSymbol, sentence, Theme::TextStyle::callout, heldShortcut_);
  // Set a second time to give the mark its orange, which the constructor call doesn't take.
  said->set(heldSymbol, sentence, Theme::ThemeColor::orange);
  row->addWidget(said, 1);
  auto* again = new QPushButton(QStringLiteral("Record Another"), heldShortcut_);
  again->setObjectName(QStringLiteral("recordAnother"));
  again->setAutoDefault(false);
  connect(again, &QPushButton::clicked, this, [field] {
    // The field comes from a factory as a plain QWidget, so its type is checked here; with another
    // kind of field the cast gives null and the click does nothing.
    if (auto* recorder = qobject_cast<HotkeyField*>(field)) recorder->start();
  });
  row->addWidget(again, 0, Qt::AlignVCenter);
  // Hidden until refresh() finds a shortcutProblem() in the guide.
  heldShortcut_->hide();
  column->addWidget(heldShortcut_);
  return detail;
}

// The third page: when the first macro happens, one choice row each, with its detail field.
QWidget* OnboardingView::startPage() {
  using Start = OnboardingDraft::Start;
  auto* page = new QWidget(this);
  auto* column = OnboardingPages::pageColumn(page, Space::loose);
  column->addWidget(OnboardingPages::heading(
      QStringLiteral("Step 2 of 2"), QStringLiteral("When should it happen?"),
      toQt(LinuxWording::alwaysInMenu), page));
  // The bindings below copy this pointer, so they depend on the guide and not on the view.
  OnboardingGuide* guide = &guide_;
  for (const Start start : OnboardingDraft::allStarts()) {
    QWidget* detail = nullptr;
    // Without a shortcut factory the row gets no detail and heldShortcut_ stays null, which
    // refresh() allows for.
    if (start == Start::hotkey && fields_.hotkey) {
      detail = fields_.hotkey(Binding<Value>([guide] { return guide->draft().hotkey; },
                                             [guide](const Value& shortcut) {
                                               OnboardingDraft draft = guide->draft();
                                               draft.hotkey = shortcut;
                                               guide->setDraft(std::move(draft));
                                             }),
                              page);
      detail = shortcutHeld(detail, page);
    }
    // The placeholder shows only in the plain text field; field() doesn't pass it to a factory.
    if (start == Start::time) detail = field(fields_.time, QStringLiteral("09:00"), &OnboardingDraft::time);
    if (start == Start::appOpens) {
      // Writes triggerApp, not the app member that the action page edits, so the app that starts
      // the macro and the app it opens can differ.
      detail = field(fields_.app, QStringLiteral("Choose an app"), &OnboardingDraft::triggerApp);
    }
    const auto& choice = OnboardingDraft::choice(start);
    auto* row = new ChoiceRow(
        std::string(choice.icon), Theme::ThemeColor::orange, toQt(choice.title), detail,
        [this, start] {
          OnboardingDraft draft = guide_.draft();
          draft.start = start;
          guide_.setDraft(std::move(draft));
        },
        page);
    startRows_.emplace_back(row, start);
    column->addWidget(row);
  }
  column->addStretch(1);
  return page;
}

}  // namespace brindlet
