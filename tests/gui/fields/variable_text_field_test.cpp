// The pill field over a bound text: edits written once, updates from outside shown, pills
// described again when the values change, the variable menu inserting at the cursor, and a
// blinking cursor that draws only the text, and a part of the field drawn alone (the cursor's
// patch) drawn as the whole field draws it.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "gui/fields/pill_document.h"
#include "gui/fields/pill_object.h"
#include "gui/fields/pill_text_view.h"
#include "gui/fields/variable_menu.h"
#include "gui/fields/variable_text_field.h"
#include "gui/gui_application.h"
#include "gui/paint_count.h"

namespace brindlet {
namespace {

VariableOption option(const std::string& token, const std::string& label, const std::string& group,
                      VariableOption::Kind kind) {
  VariableOption made;
  made.token = token;
  made.label = label;
  made.group = group;
  made.kind = kind;
  return made;
}

struct VariableTextFieldTest : ::testing::Test {
  VariableTextFieldTest() {
    window.resize(360, 120);
    window.show();
  }
  std::optional<PillText::Pill> firstPill() const {
    for (const auto& segment : PillDocument::segments(*field->textView()->document())) {
      if (segment.pill) return segment.pill;
    }
    return std::nullopt;
  }
  // A text with a pill, focused; false when the box doesn't show the focus.
  bool focusedOnAPill() {
    bound = QStringLiteral("Hello {{trigger.name}}");
    field->refresh({option("trigger.name", "Name", "Trigger", VariableOption::Kind::trigger)});
    window.activateWindow();
    field->textView()->setFocus();
    // The box shows the focus a turn of the event loop later, and is drawn so.
    if (!QTest::qWaitFor([&] { return field->focused(); })) return false;
    QCoreApplication::processEvents();
    return true;
  }

  bool application = (testing::ensureGuiApplication(), true);
  QString bound;
  int writes = 0;
  QWidget window;
  VariableTextField* field = new VariableTextField({[this] { return bound; },
                                                    [this](const QString& text) {
                                                      bound = text;
                                                      ++writes;
                                                    }},
                                                   {.placeholder = QStringLiteral("Message")}, &window);
};

TEST_F(VariableTextFieldTest, TypingWritesEachTextOnceAndARefreshLeavesTheCursor) {
  field->textView()->setFocus();
  QTest::keyClicks(field->textView(), QStringLiteral("ab"));
  EXPECT_EQ(bound, QStringLiteral("ab"));
  EXPECT_EQ(writes, 2);
  QTest::keyClick(field->textView(), Qt::Key_Left);
  field->refresh({});
  EXPECT_EQ(field->textView()->textCursor().position(), 1);
  EXPECT_EQ(writes, 2);
}

TEST_F(VariableTextFieldTest, ShowsTextSetFromOutsideAndDescribesPillsAgain) {
  bound = QStringLiteral("{{trigger.name}}");
  field->refresh({});
  EXPECT_EQ(field->textView()->raw(), bound);
  ASSERT_TRUE(firstPill());
  EXPECT_FALSE(firstPill()->known);
  EXPECT_TRUE(firstPill()->label.endsWith(QStringLiteral(" ?")));
  EXPECT_FALSE(field->menu()->isVisibleTo(&window)) << "no values, no menu";

  field->refresh({option("trigger.name", "Name", "Trigger", VariableOption::Kind::trigger)});
  ASSERT_TRUE(firstPill());
  EXPECT_TRUE(firstPill()->known);
  EXPECT_EQ(firstPill()->tint, QStringLiteral("trigger"));
  EXPECT_EQ(field->textView()->raw(), bound);
  EXPECT_EQ(writes, 0);
}

TEST_F(VariableTextFieldTest, TheMenuInsertsAtTheCursorUnderItsGroups) {
  bound = QStringLiteral("Hi !");
  field->refresh({option("trigger.name", "Name", "Trigger", VariableOption::Kind::trigger),
                  option("step1.text", "Text & more", "Step 1", VariableOption::Kind::step),
                  option("trigger.app", "App", "Trigger", VariableOption::Kind::trigger)});
  EXPECT_TRUE(field->menu()->isVisibleTo(&window));
  QStringList entries;
  for (QAction* action : field->menu()->popup()->actions()) entries << action->text();
  EXPECT_EQ(entries, (QStringList{"Trigger", "Name", "App", "Step 1", "Text && more"}));

  QTextCursor cursor = field->textView()->textCursor();
  cursor.setPosition(3);
  field->textView()->setTextCursor(cursor);
  field->menu()->popup()->actions()[1]->trigger();
  EXPECT_EQ(bound, QStringLiteral("Hi {{trigger.name}}!"));
  EXPECT_EQ(field->textView()->textCursor().position(), 4);
  QTRY_VERIFY(field->focused());
  EXPECT_EQ(field->textView()->accessibleName(), QStringLiteral("Message"));
}


// A blinking cursor draws the text's line again, not the box, card or section behind it, and
// the pills' labels are laid out once however often they are drawn.
TEST_F(VariableTextFieldTest, ABlinkDrawsTheTextAloneAndPillsAreLaidOutOnce) {
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  QGuiApplication::styleHints()->setCursorFlashTime(40);
  ASSERT_TRUE(focusedOnAPill());
  auto* pills = field->textView()->findChild<PillObject*>();
  ASSERT_NE(pills, nullptr);
  const int laidOut = pills->labelsLaidOut();
  EXPECT_EQ(laidOut, 1);
  // The cursor away from the pill: its patch doesn't reach it.
  field->textView()->moveCursor(QTextCursor::Start);
  QCoreApplication::processEvents();
  const int pillsDrawn = pills->pillsDrawn();

  testing::PaintCount behind(window), box(*field), text(*field->textView()->viewport());
  EXPECT_TRUE(QTest::qWaitFor([&] { return text.count >= 4; }, 3000));
  EXPECT_EQ(behind.count, 0);
  EXPECT_EQ(box.count, 0);
  EXPECT_EQ(pills->labelsLaidOut(), laidOut);
  EXPECT_EQ(pills->pillsDrawn(), pillsDrawn);
  // The line keeps its shaped glyphs between blinks, as every line typed later does.
  field->textView()->insertPlainText(QStringLiteral("\nand more"));
  for (QTextBlock block = field->textView()->document()->begin(); block.isValid(); block = block.next()) {
    EXPECT_TRUE(block.layout()->cacheEnabled()) << block.text().toStdString();
  }
  // Another label is laid out once it is drawn.
  field->textView()->setRaw(QStringLiteral("{{trigger.name}} and {{other}}"));
  field->textView()->viewport()->repaint();
  EXPECT_EQ(pills->labelsLaidOut(), laidOut + 1);
  QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
}

TEST_F(VariableTextFieldTest, APartDrawnAloneIsDrawnAsTheWholeFieldDrawsIt) {
  ASSERT_TRUE(focusedOnAPill());
  QWidget& viewport = *field->textView()->viewport();
  // Only `part` of the viewport, drawn at the image's corner.
  const auto drawn = [&](const QRect& part) {
    QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    viewport.render(&image, QPoint(), QRegion(part));
    return image;
  };
  const QRect whole = viewport.rect();
  // The cursor's patch inside the box, and parts that reach its border and its corners.
  for (const QRect& part : {QRect(whole.center().x(), 2, 10, whole.height() - 4), QRect(0, 0, 12, 12),
                            QRect(whole.width() - 12, whole.height() - 12, 12, 12),
                            QRect(20, whole.height() - 3, 30, 3), QRect(0, 4, 3, 10)}) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<int>{part.x(), part.y(), part.width(), part.height()}));
    EXPECT_EQ(drawn(part), drawn(whole).copy(part));
  }
}

}  // namespace
}  // namespace brindlet
