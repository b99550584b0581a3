/*
 * Builds the guide's last page and keeps pointers to the parts that change: the name field, the
 * sentence, and the mark and text of a run's result. They are created empty, and refresh() fills
 * them from the guide's draft and run result. In the other direction, an edited name goes to the
 * guide through setName(), and the try button calls tryIt(). The three points below are fixed
 * text.
 */
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/app_info.h"
#include "core/linux_wording.h"
#include "core/qt_text.h"
#include "gui/extras/onboarding_pages.h"
#include "gui/extras/onboarding_view.h"
#include "gui/kit/filled_button.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/text_font.h"
#include "gui/kit/washed_box.h"
#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

// The last page: the finished macro with its name and sentence, "Try It Now" with its result, and
// where to find the macro afterwards.
QWidget* OnboardingView::finishedPage() {
  auto* page = new QWidget(this);
  auto* column = OnboardingPages::pageColumn(page, Space::large);
  column->addWidget(
      OnboardingPages::heading(QStringLiteral("All set"), QStringLiteral("Your first macro is ready"), {}, page));
  auto* box = new Kit::WashedBox(10, page);
  box->setObjectName(QStringLiteral("finishedMacro"));
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(Kit::margins(Space::loose));
  boxColumn->setSpacing(Space::medium);
  // refresh() uses name_, sentence_, resultMark_ and result_ without a null check, so this page
  // has to create all four before the constructor's first refresh().
  name_ = new QLineEdit(box);
  name_->setObjectName(QStringLiteral("name"));
  name_->setPlaceholderText(QStringLiteral("Name"));
  name_->setAccessibleName(QStringLiteral("Name"));
  Kit::setTextFont(*name_, [] { return OnboardingPages::sized(15); });
  // Whatever changed the text: typing, or assistive technology setting it.
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& typed) {
    // refresh() also writes to this field, and that fires textChanged too. When it puts in the
    // draft's own name, the two texts are equal and the name isn't sent back to the guide as an
    // edit.
    if (typed.toStdString() != guide_.draft().name) guide_.setName(typed.toStdString());
  });
  boxColumn->addWidget(name_);
  sentence_ = Kit::label({}, {.wraps = true}, box);
  sentence_->setObjectName(QStringLiteral("sentence"));
  Kit::setTextFont(*sentence_, [] { return OnboardingPages::sized(15); });
  boxColumn->addWidget(sentence_);
  column->addWidget(box);

  auto* tryRow = new QHBoxLayout();
  tryRow->setSpacing(Space::roomy);
  auto* tryIt = new QPushButton(QStringLiteral("Try It Now"), page);
  tryIt->setObjectName(QStringLiteral("tryItNow"));
  // Without this, a focused push button in a dialog takes over Return from the footer's default
  // button.
  tryIt->setAutoDefault(false);
  Kit::fillWithBrand(*tryIt);
  showSymbol(*tryIt, "play.fill", 14, [](const QWidget& w) { return w.palette().color(QPalette::ButtonText); });
  connect(tryIt, &QPushButton::clicked, this, [this] { guide_.tryIt(); });
  tryRow->addWidget(tryIt);
  // Stays without a symbol until a run has worked or failed; refresh() hides it in every other
  // state.
  resultMark_ = Kit::label(page);
  resultMark_->setObjectName(QStringLiteral("runResultMark"));
  tryRow->addWidget(resultMark_);
  result_ = Kit::label({}, {.wraps = true}, page);
  result_->setObjectName(QStringLiteral("runResult"));
  // The stretch gives the result the rest of the row, so a long message has room to wrap.
  tryRow->addWidget(result_, 1);
  column->addLayout(tryRow);

  auto* points = new QVBoxLayout();
  points->setSpacing(Space::regular);
  // The three texts are joined with nothing between the app's name and the wording after it, so
  // that wording has to bring its own leading space.
  points->addWidget(OnboardingPages::point(
      "menubar.rectangle", Theme::ThemeColor::blue, toQt(LinuxWording::findItInMenu),
      QStringLiteral("Click ") + toQt(AppInfo::name) + toQt(LinuxWording::iconInPanel), page));
  points->addWidget(OnboardingPages::point(
      "slider.horizontal.3", Theme::ThemeColor::purple, QStringLiteral("Change it any time"),
      QStringLiteral("Press Done to see it in the editor, where you can add steps, conditions and "
                     "other ways to start it."),
      page));
  points->addWidget(OnboardingPages::point("square.grid.2x2.fill", Theme::ThemeColor::green,
                                           QStringLiteral("Want ideas?"),
                                           QStringLiteral("New Macro has a gallery of ready-made examples."), page));
  column->addLayout(points);
  column->addStretch(1);
  return page;
}

}  // namespace brindlet
