/*
 * Builds the opening onboarding page as one column, filled from top to bottom: the mark, a title,
 * an introduction, three illustrated points and a closing line. The widgets are given the page as
 * parent and the page is a child of the view, so Qt's parent ownership frees them together. The
 * page is only built and returned here; nothing in this code shows it or moves on from it.
 */
#include <QVBoxLayout>

#include "base/app_info.h"
#include "core/linux_wording.h"
#include "core/qt_text.h"
#include "gui/extras/onboarding_pages.h"
#include "gui/extras/onboarding_view.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/mark/mark_view.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

// The first page: the mark, what the program does, and what a macro is.
QWidget* OnboardingView::welcomePage() {
  auto* page = new QWidget(this);
  auto* column = OnboardingPages::pageColumn(page, Space::extraLarge);
  column->addWidget(new MarkView(60, page));
  auto* title = Kit::label(QStringLiteral("Welcome to ") + toQt(AppInfo::name), {.wraps = true}, page);
  Kit::setTextFont(*title, [] { return OnboardingPages::sized(26, QFont::Bold); });
  column->addWidget(title);
  auto* intro = Kit::label(toQt(AppInfo::name) + toQt(LinuxWording::welcome), {.secondary = true, .wraps = true}, page);
  Kit::setTextFont(*intro, [] { return OnboardingPages::sized(15); });
  column->addWidget(intro);
  // The points sit in a layout of their own so that their spacing can differ from the column's
  // extraLarge gap.
  auto* points = new QVBoxLayout();
  points->setSpacing(Space::roomy);
  points->addWidget(
      OnboardingPages::point("bolt.fill", Theme::ThemeColor::orange, QStringLiteral("A macro is a short list of steps"),
                             QStringLiteral("Open these apps. Show this message. Move that file."), page));
  points->addWidget(OnboardingPages::point(
      "clock.fill", Theme::ThemeColor::orange, QStringLiteral("It starts when something happens"),
      QStringLiteral("A time of day, a keyboard shortcut, joining a Wi-Fi network, an app opening."), page));
  points->addWidget(
      OnboardingPages::point("menubar.rectangle", Theme::ThemeColor::blue, QStringLiteral("Or whenever you ask"),
                             toQt(LinuxWording::everyMacroInMenu), page));
  column->addLayout(points);
  column->addWidget(Kit::label(QStringLiteral("Let's make one together. It takes about a minute."),
                               {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true}, page));
  // The stretch takes up leftover height, which keeps the content together at the top when the
  // page is taller than it needs.
  column->addStretch(1);
  return page;
}

}  // namespace brindlet
