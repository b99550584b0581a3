/*
 * Builds the page on which the first macro's action is picked. It adds a row for each action the
 * draft lists, and choosing a row puts that action into a copy of the draft and gives the copy to
 * the guide. Nothing is marked here: refresh() later marks the row that matches the draft.
 */
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "gui/extras/choice_row.h"
#include "gui/extras/onboarding_pages.h"
#include "gui/extras/onboarding_view.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

// The second page: what the first macro does, one choice row each, with its detail field.
QWidget* OnboardingView::actionPage() {
  using Action = OnboardingDraft::Action;
  auto* page = new QWidget(this);
  auto* column = OnboardingPages::pageColumn(page, Space::loose);
  column->addWidget(OnboardingPages::heading(QStringLiteral("Step 1 of 2"), QStringLiteral("What should it do?"),
                                             QStringLiteral("Pick one thing. You can add more steps later."), page));
  for (const Action action : OnboardingDraft::allActions()) {
    QWidget* detail = nullptr;
    // The empty factory makes field() fall back to a plain text field.
    if (action == Action::notify) detail = field({}, QStringLiteral("Message"), &OnboardingDraft::message);
    if (action == Action::speak) detail = field({}, QStringLiteral("What to say"), &OnboardingDraft::spoken);
    if (action == Action::openApp) detail = field(fields_.app, QStringLiteral("Choose an app"), &OnboardingDraft::app);
    const auto& choice = OnboardingDraft::choice(action);
    auto* row = new ChoiceRow(
        std::string(choice.icon), Theme::ThemeColor::blue, toQt(choice.title), detail,
        [this, action] {
          OnboardingDraft draft = guide_.draft();
          draft.action = action;
          guide_.setDraft(std::move(draft));
        },
        page);
    // Kept with its action so that refresh() can find the row to mark.
    actionRows_.emplace_back(row, action);
    column->addWidget(row);
  }
  column->addStretch(1);
  return page;
}

}  // namespace brindlet
