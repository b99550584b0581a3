// What a keystroke in a step's text field draws in the editor window: the field's text and the
// card's summary, while the field keeps its height; the column is laid out again when it grows.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include <set>
#include <string>
#include <vector>

#include "core/application/app_model.h"
#include "gui/fields/pill_text_view.h"
#include "gui/gui_application.h"
#include "gui/main_window/main_window_view.h"
#include "gui/snapshot/preview_session.h"
#include "gui/theme/appearance.h"

namespace brindlet {
namespace {

// The editor's widgets drawn from the moment this is made, but for those expected, by class
// and name.
class DrawnInside final : public QObject {
 public:
  DrawnInside(const QWidget& editor, std::set<const QWidget*> expected) : editor_(editor), expected_(std::move(expected)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~DrawnInside() override { QCoreApplication::instance()->removeEventFilter(this); }
  std::vector<std::string> others;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && widget != nullptr && editor_.isAncestorOf(widget) &&
        !expected_.contains(widget)) {
      others.push_back(std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString());
    }
    return false;
  }

 private:
  const QWidget& editor_;
  std::set<const QWidget*> expected_;
};

void typeKey(QWidget& field, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&field, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&field, &release);
}

// A notification's title and a step the preview's missing permission holds back, so the banner
// shows above them.
Macro notifying() {
  Macro macro;
  macro.name = "Notify";
  macro.actions = {Step{.type = "notification", .name = "notify1",
                        .params = {{"title", Value("Hello")}, {"body", Value("It ran")}}},
                   Step{.type = "typeText", .name = "type1", .params = {{"text", Value("hi")}}}};
  return macro;
}

TEST(KeystrokeDrawing, AKeystrokeThatKeepsTheFieldsHeightDrawsTheFieldAndTheSummaryAlone) {
  testing::ensureGuiApplication();
  Theme::setReduceMotion(true);
  PreviewSession session({notifying()});
  AppModel& app = session.model();
  app.session().setShowOnboarding(false);
  const Macro& shown = app.macros().front();
  app.editor().setSelection(SidebarItem{SidebarItem::Kind::macro, shown.id});
  app.editor().expand({shown.actions[0].id});
  MainWindowView window(app, session.views());
  window.resize(1120, 740);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  PillTextView* title = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (auto* field : window.findChildren<PillTextView*>()) {
      if (field->isVisible() && field->raw() == QStringLiteral("Hello")) title = field;
    }
    return title != nullptr;
  }));
  auto* banner = window.findChild<QWidget*>(QStringLiteral("permission-banner"));
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->isVisible());
  title->setFocus();
  title->moveCursor(QTextCursor::End);
  QTest::qWait(50);
  // The summary is drawn on its card, whose ancestors draw the ground under it.
  QWidget* header = nullptr;
  for (QWidget* candidate : window.findChildren<QWidget*>(QStringLiteral("cardHeader"))) {
    if (candidate->isAncestorOf(title) || candidate->parentWidget()->isAncestorOf(title)) header = candidate;
  }
  ASSERT_NE(header, nullptr);
  std::set<const QWidget*> expected{title->viewport(), header};
  for (QWidget* under = header->parentWidget(); under != nullptr; under = under->parentWidget()) expected.insert(under);
  const int height = title->QWidget::height();
  const QWidget* bannerRow = banner->findChild<QWidget*>(QStringLiteral("banner-accessibility"));
  ASSERT_NE(bannerRow, nullptr);

  for (const char* key : {"!", "?"}) {
    SCOPED_TRACE(key);
    DrawnInside drawn(*window.detail(), expected);
    typeKey(*title, Qt::Key_Exclam, QString::fromLatin1(key));
    QTest::qWait(50);
    EXPECT_EQ(drawn.others, std::vector<std::string>{});
  }
  EXPECT_EQ(app.macros().front().actions[0].params.at("title").stringValue(), "Hello!?");
  EXPECT_EQ(title->QWidget::height(), height);
  EXPECT_EQ(banner->findChild<QWidget*>(QStringLiteral("banner-accessibility")), bannerRow);

  // A line more: the field grows, and the column is laid out again below it.
  title->insertPlainText(QString(QStringLiteral(" and on")).repeated(40));
  EXPECT_TRUE(QTest::qWaitFor([&] { return title->QWidget::height() > height; }));
}

}  // namespace
}  // namespace brindlet
