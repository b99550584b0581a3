// The last-run box under a step's settings: a value's text is cut to three lines at the box's
// width, whether its lines are its own or wrapped, the last of them ending in "…".
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "gui/editor/last_run_box_view.h"
#include "gui/gui_application.h"
#include "gui/kit/capped_label.h"
#include "support/posted_events.h"

namespace brindlet {
namespace {

TEST(LastRunBox, AValueShowsAtMostThreeLinesWrappedOrNot) {
  testing::ensureGuiApplication();
  const std::string sentence = "a long value that goes on and on without any line of its own ";
  std::string oneLong;
  for (int i = 0; i < 12; ++i) oneLong += sentence;
  const struct {
    std::string text;
    bool cut;
  } cases[] = {{oneLong, true}, {"one\ntwo\nthree\nfour\nfive", true}, {"one\ntwo", false}, {"short", false}};
  for (const auto& [text, cut] : cases) {
    SCOPED_TRACE(text);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* box = new LastRunBoxView(&window);
    column->addWidget(box);
    column->addStretch();
    StepLog log;
    log.status = RunStatus::success;
    log.outputs = {{"text", Value(text)}};
    box->show(log);
    window.resize(320, 600);
    window.show();
    testing::runPostedEvents();  // the layouts settle over a few turns of the event loop, as on screen
    QLabel* value = nullptr;  // the one label besides the heading, the key and the symbol
    for (QLabel* label : box->findChildren<QLabel*>()) {
      const QString shown = label->text();
      if (!shown.isEmpty() && shown != QStringLiteral("LAST RUN") && shown != QStringLiteral("text")) value = label;
    }
    ASSERT_NE(value, nullptr);
    const int lineHeight = value->fontMetrics().lineSpacing();
    EXPECT_LE(value->height(), 3 * lineHeight + 4);
    EXPECT_GE(value->height(), value->heightForWidth(value->width()));
    EXPECT_EQ(value->text().endsWith(QChar(0x2026)), cut) << value->text().toStdString();
    auto* capped = qobject_cast<Kit::CappedLabel*>(value);
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(capped->wholeText(), QString::fromStdString(text));
  }
}

}  // namespace
}  // namespace brindlet
