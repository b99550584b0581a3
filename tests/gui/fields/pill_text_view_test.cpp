// The pill text view on the offscreen platform: raw text in and out unchanged, pills made while
// typing and pasting, references inserted at the cursor, and the clipboard holding raw text only.
#include <gtest/gtest.h>

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QClipboard>
#include <QMimeData>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include "gui/fields/pill_document.h"
#include "gui/fields/pill_text_view.h"
#include "gui/gui_application.h"

namespace brindlet {
namespace {

// Stands in for the program's lookup of names. "trigger." has 8 characters, so "trigger.name" is
// labelled "name", and "step1.text" becomes "Step step1.text". Other tokens get no kind, which
// makes their pill an unknown one.
ReferenceDisplay describe(const std::string& token) {
  if (token.starts_with("trigger.")) return {token.substr(8), VariableOption::Kind::trigger};
  if (token.starts_with("step")) return {"Step " + token, VariableOption::Kind::step};
  return {token, std::nullopt};
}

struct PillTextViewTest : ::testing::Test {
  PillTextViewTest() {
    view.describe = describe;
    view.onChange = [this](const QString& raw) { reported.push_back(raw); };
    view.resize(300, 80);
    view.show();
  }
  // A segment holds some text and, optionally, a pill, so segments without a pill are not counted.
  int pills() const {
    int count = 0;
    for (const auto& segment : PillDocument::segments(*view.document())) count += segment.pill ? 1 : 0;
    return count;
  }

  // Initialised before the view, which needs the application object to exist.
  bool application = (testing::ensureGuiApplication(), true);
  PillTextView view;
  std::vector<QString> reported;
};

TEST_F(PillTextViewTest, GivesRawTextBackUnchanged) {
  // Many samples use characters that QTextDocument gives a meaning of its own: U+2029 separates
  // blocks, U+2028 breaks a line and U+FFFC marks an embedded object. Line ends differ as well.
  // Text passed through the document without extra care would lose these distinctions.
  const struct {
    const char16_t* raw;
    int pills;
  } cases[] = {
      {u"{{trigger.name}}", 1},
      {u"{{trigger.name}} at the start", 1},
      {u"at the end {{step1.text}}", 1},
      {u"{{trigger.a}}{{trigger.a}}{{step2.b}}", 3},
      {u"unknown {{nowhere.at.all}} root", 1},
      {u"no\u00A0break\u00A0space {{trigger.x}}\u00A0", 1},
      {u"lines\r\nwith CR LF\nand LF\rand CR\u2029and PS\u2028and LS", 0},
      {u"{{trigger.x}}\r\n{{trigger.y}}\r\n", 2},
      {u"emoji \U0001F469\u200D\U0001F4BB {{trigger.x}}\U0001F600 e\u0301", 1},
      {u"a lone \uFFFC stays", 0},
      {u"\uFEFF{{trigger.name}}\uFEFFafter a pill", 1},
      {u"{{ a\uFFFC }} is no reference", 0},
      {u"\\{{trigger.name}} stays literal, {{1bad}} too", 0},
      {u"", 0},
  };
  for (const auto& sample : cases) {
    const QString raw = QString::fromUtf16(sample.raw);
    view.setRaw(raw);
    EXPECT_EQ(view.raw(), raw) << raw.toStdString();
    EXPECT_EQ(pills(), sample.pills) << raw.toStdString();
  }
  // The samples were all set through setRaw, which must not call onChange. Otherwise loading a
  // value would look like the user changing it.
  EXPECT_TRUE(reported.empty()) << "setting the text is not an edit";
}

TEST_F(PillTextViewTest, ReadsPartsAndMapsOffsets) {
  view.setRaw(QStringLiteral("ab{{trigger.x}}\r\ncd"));
  // Positions: a b [pill] [break] c d
  EXPECT_EQ(PillDocument::raw(*view.document(), 2, 3), QStringLiteral("{{trigger.x}}"));
  // Ranges are in document positions with the end excluded. Positions 3 and 4 are the break and
  // "c", and the one break position gives back both characters of its CR LF.
  EXPECT_EQ(PillDocument::raw(*view.document(), 3, 5), QStringLiteral("\r\nc"));
  EXPECT_EQ(PillDocument::raw(*view.document(), 1, 2), QStringLiteral("b"));
  // The pill takes raw offsets 2 to 14 but a single position, so offset 3, inside it, maps to its
  // start at 2. Offsets 15 and 16 are the CR and LF, both at position 3. An offset past the end,
  // such as 99, is held to the last position, 6.
  const std::pair<qsizetype, int> offsets[] = {{0, 0}, {2, 2}, {3, 2}, {15, 3}, {16, 3}, {17, 4}, {18, 5}, {99, 6}};
  for (const auto& [rawOffset, position] : offsets) {
    EXPECT_EQ(PillDocument::position(*view.document(), rawOffset), position) << rawOffset;
  }
}

TEST_F(PillTextViewTest, SpacedReferenceComesBackWithoutSpaces) {
  // The one exception to text coming back unchanged: spaces just inside the braces are dropped
  // when the reference becomes a pill.
  view.setRaw(QStringLiteral("{{ trigger.name }}"));
  EXPECT_EQ(view.raw(), QStringLiteral("{{trigger.name}}"));
}

TEST_F(PillTextViewTest, TypedReferenceBecomesAPillWithTheCursorAfterIt) {
  view.setFocus();
  QTest::keyClicks(&view, QStringLiteral("Hi {{trigger.name}}"));
  // "Hi " is 3 keys and the reference 16. The last brace, which turns the text into a pill, must
  // also give one report and not a second for the replacement.
  ASSERT_EQ(reported.size(), 19u) << "one report per keystroke";
  EXPECT_EQ(reported[3], QStringLiteral("Hi {"));
  EXPECT_EQ(reported.back(), QStringLiteral("Hi {{trigger.name}}"));
  EXPECT_EQ(pills(), 1);
  // Three characters and one pill make 4 positions, however long the reference is in raw text.
  EXPECT_EQ(view.textCursor().position(), 4);
  // Typing right behind a pill must add ordinary text and leave the pill whole.
  QTest::keyClicks(&view, QStringLiteral("!"));
  EXPECT_EQ(reported.back(), QStringLiteral("Hi {{trigger.name}}!"));
}

TEST_F(PillTextViewTest, InsertsAReferenceInPlaceOfTheSelection) {
  view.setRaw(QStringLiteral("Hello world"));
  QTextCursor cursor = view.textCursor();
  cursor.setPosition(6);
  cursor.setPosition(11, QTextCursor::KeepAnchor);
  view.setTextCursor(cursor);
  view.insertReference(QStringLiteral("trigger.name"));
  EXPECT_EQ(view.raw(), QStringLiteral("Hello {{trigger.name}}"));
  // "Hello " fills positions 0 to 5 and the pill position 6, so the cursor right after it is at 7.
  EXPECT_EQ(view.textCursor().position(), 7);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), QStringLiteral("Hello {{trigger.name}}"));
  // Inserting also gives the view the focus, so the user can type on. The wait allows for focus
  // arriving through the event loop.
  QTRY_VERIFY(view.hasFocus());
}

TEST_F(PillTextViewTest, CopiesAndCutsRawTextOnly) {
  view.setRaw(QStringLiteral("say {{trigger.name}} now"));
  QTextCursor cursor = view.textCursor();
  // "say " takes positions 0 to 3, so selecting 4 to 5 covers exactly the pill.
  cursor.setPosition(4);
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  view.setTextCursor(cursor);
  view.copy();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  // Comparing the whole list rules out the HTML and other rich formats a QTextEdit offers by
  // default, which would carry the pill as an object instead of its raw text.
  EXPECT_EQ(copied->formats(), QStringList{QStringLiteral("text/plain")});
  EXPECT_EQ(copied->text(), QStringLiteral("{{trigger.name}}"));

  // Nothing selected: the clipboard keeps what it has.
  cursor.clearSelection();
  view.setTextCursor(cursor);
  view.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("{{trigger.name}}"));

  // Moving without KeepAnchor also resets the anchor, so the next call selects from 0 over "say "
  // and the pill.
  cursor.setPosition(0);
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  view.setTextCursor(cursor);
  view.cut();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("say {{trigger.name}}"));
  EXPECT_EQ(view.raw(), QStringLiteral(" now"));
  EXPECT_EQ(reported.back(), QStringLiteral(" now"));
}

TEST_F(PillTextViewTest, PastesPlainTextOnlyAndMakesItsPills) {
  // The clipboard takes ownership of the data, so the test must not delete it.
  auto* rich = new QMimeData();
  rich->setHtml(QStringLiteral("<b>bold</b> <img src=\"x.png\">"));
  rich->setText(QStringLiteral("<b>plain</b> {{trigger.name}}"));
  QApplication::clipboard()->setMimeData(rich);
  view.setRaw(QStringLiteral(">"));
  view.moveCursor(QTextCursor::End);
  view.paste();
  // The plain text wins over the HTML offered beside it, and its tags stay as literal characters.
  // The reference in it still becomes a pill.
  EXPECT_EQ(view.raw(), QStringLiteral("><b>plain</b> {{trigger.name}}"));
  EXPECT_EQ(pills(), 1);

  // Addresses and HTML without plain text are refused.
  auto* links = new QMimeData();
  // QMimeData offers its URLs as text when no plain text is set, so asking it for text alone would
  // let this through.
  links->setUrls({QUrl(QStringLiteral("https://example.com/"))});
  links->setHtml(QStringLiteral("<a href=\"https://example.com/\">x</a>"));
  QApplication::clipboard()->setMimeData(links);
  EXPECT_FALSE(view.canPaste());
  // Pasting is tried as well, since a refusal by canPaste alone would not show that paste leaves
  // the text as it was.
  view.paste();
  EXPECT_EQ(view.raw(), QStringLiteral("><b>plain</b> {{trigger.name}}"));
}

TEST_F(PillTextViewTest, LineBreaksPastedIntoOneLineBecomeSpaces) {
  for (const bool singleLine : {true, false}) {
    view.setSingleLine(singleLine);
    view.setRaw({});
    view.insertPasted(QStringLiteral("one\r\ntwo\nthree"));
    // On one line the characters are replaced one for one, so CR LF gives two spaces and LF one.
    // With several lines allowed, both kinds of break stay as pasted.
    EXPECT_EQ(view.raw(), singleLine ? QStringLiteral("one  two three") : QStringLiteral("one\r\ntwo\nthree"));
  }
}

TEST_F(PillTextViewTest, ReturnEndsEditingOnOneLineAndTabMovesTheFocus) {
  QWidget window;
  // Hides the fixture's view on purpose: moving the focus needs two views in one window, which
  // owns them. Tab follows the order in which they were created.
  auto* view = new PillTextView(&window);
  auto* next = new PillTextView(&window);
  view->setSingleLine(true);
  window.show();
  view->setFocus();
  QTRY_VERIFY(view->hasFocus());
  // The check on raw text below makes sure that Tab moved on without also leaving a tab character.
  QTest::keyClick(view, Qt::Key_Tab);
  QTRY_VERIFY(next->hasFocus());
  EXPECT_EQ(view->raw(), QString());
  QTest::keyClick(next, Qt::Key_Backtab);
  QTRY_VERIFY(view->hasFocus());
  QTest::keyClicks(view, QStringLiteral("a"));
  // In a single-line view Return gives up the focus and adds no break.
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_FALSE(view->hasFocus());
  EXPECT_EQ(view->raw(), QStringLiteral("a"));

  next->setFocus();
  QTRY_VERIFY(next->hasFocus());
  QTest::keyClicks(next, QStringLiteral("a"));
  // This view was never set to a single line, so Return adds a break, read back as "\n", and
  // editing goes on.
  QTest::keyClick(next, Qt::Key_Return);
  QTest::keyClicks(next, QStringLiteral("b"));
  EXPECT_EQ(next->raw(), QStringLiteral("a\nb"));
}

TEST_F(PillTextViewTest, LeavesUndoToTheWindow) {
  view.setFocus();
  QTest::keyClicks(&view, QStringLiteral("abc"));
  // Built and sent by hand so that its accepted flag can be read afterwards. A key event left
  // unaccepted travels on to the parent widgets, which is how the window gets to handle undo.
  QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
  QApplication::sendEvent(&view, &undo);
  EXPECT_FALSE(undo.isAccepted());
  EXPECT_EQ(view.raw(), QStringLiteral("abc"));
  // The document keeps no history of its own that could get out of step with the window's.
  EXPECT_FALSE(view.document()->isUndoRedoEnabled());
}

TEST_F(PillTextViewTest, RefreshedPillsTakeNewLabelsAndKeepTheText) {
  view.setRaw(QStringLiteral("{{later.value}}"));
  // The fixture's lookup has no kind for "later.value", so the pill starts out unknown.
  EXPECT_FALSE(PillDocument::segments(*view.document())[0].pill->known);
  view.describe = [](const std::string& token) { return ReferenceDisplay{token, VariableOption::Kind::global}; };
  // Replacing the lookup changes nothing by itself. This call asks it again for the pills already
  // in the document, and it counts as no edit, so nothing is reported.
  view.refreshPills();
  const std::vector<PillText::Segment> shown = PillDocument::segments(*view.document());
  // A pill at the very end is not followed by an empty text segment.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (PillText::Segment{{}, PillText::Pill{"later.value", "later.value", "global", true}}));
  EXPECT_EQ(view.raw(), QStringLiteral("{{later.value}}"));
  EXPECT_TRUE(reported.empty());
}

TEST_F(PillTextViewTest, GrowsWithItsLines) {
  view.setRaw({});
  // The view is empty here, so this is the least height, compared with wrapped text at the end.
  const int one = view.heightForWidth(300);
  // Empty text: the minimum lines and the margins above and below.
  EXPECT_EQ(view.height(300, 3), static_cast<int>(std::ceil(3 * QFontMetricsF(view.baseFont()).lineSpacing() + 8)));
  view.setRaw(QStringLiteral("{{trigger.name}} and a long line of words ").repeated(6));
  // The same text wraps into more lines at 200 than at 600, so the narrower width has to ask for
  // more height.
  EXPECT_GT(view.heightForWidth(200), view.heightForWidth(600));
  EXPECT_GT(view.heightForWidth(600), one);
}

// A pill sits in the line as its text does: the line is no taller above the baseline, nor
// below it, than a line of text alone.
TEST_F(PillTextViewTest, APillKeepsTheLineOfItsText) {
  // Fetches the line anew at each call, because setRaw replaces the content and with it the layout
  // a kept line would refer to.
  const auto firstLine = [this] { return view.document()->firstBlock().layout()->lineAt(0); };
  view.setRaw(QStringLiteral("plain words"));
  const qreal ascent = firstLine().ascent();
  const qreal descent = firstLine().descent();
  view.setRaw(QStringLiteral("plain {{trigger.name}} words"));
  ASSERT_EQ(pills(), 1);
  // Half a pixel allows for rounding in font metrics, while a pill standing on the baseline like a
  // tall image would exceed it.
  EXPECT_NEAR(firstLine().ascent(), ascent, 0.5);
  EXPECT_NEAR(firstLine().descent(), descent, 0.5);
}

// Counts the layout requests a widget is sent.
struct LayoutRequests : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++count;
    // Returning false passes the event on, so counting does not alter the layout being watched.
    return false;
  }
};

// Laying the view out asks for its height at several widths, and a scrolling page around it asks
// again whenever its page is laid out: measuring must not lay the shown text out again, which
// would ask for the next layout, and so on for as long as the window is open.
TEST(PillTextViewAtRest, ShownInAScrollingPageAsksForNoFurtherLayout) {
  testing::ensureGuiApplication();
  QScrollArea area;
  // With this set, the area sizes the page itself and does so again on the page's layout requests,
  // which is what could close the loop.
  area.setWidgetResizable(true);
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  auto* view = new PillTextView(page);
  view->describe = describe;
  // Long enough to wrap, so its height depends on the width. Text of one short line would not
  // exercise the repeated measuring.
  view->setRaw(QStringLiteral("Dear {{trigger.name}}, a line long enough to wrap at some of the widths asked. ").repeated(3));
  column->addWidget(view);
  column->addStretch(1);
  area.setWidget(page);
  area.resize(520, 300);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  // Showing the window causes layout work of its own. It has to settle before the counters are
  // attached, or it would be counted as well.
  for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
  LayoutRequests requests;
  page->installEventFilter(&requests);
  const QTextDocument* shown = view->document();
  // A second measure beside the requests: it would notice the shown document being laid out to
  // another size even if no request reached the page.
  QSignalSpy resized(shown->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged);
  for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(requests.count, 0);
  EXPECT_EQ(resized.count(), 0);
  // Measuring leaves the shown text as it is laid out.
  const QSizeF before = shown->size();
  // The differing results show that each width is really measured, and the checks after it that
  // the shown document kept its own layout meanwhile.
  EXPECT_GT(view->height(200, 1), view->height(900, 1));
  EXPECT_EQ(shown->size(), before);
  EXPECT_EQ(resized.count(), 0);
}

TEST_F(PillTextViewTest, NamesItselfByItsPlaceholder) {
  EXPECT_EQ(view.accessibleName(), QStringLiteral("Text"));
  view.setPlaceholder(QStringLiteral("Message"));
  EXPECT_EQ(view.accessibleName(), QStringLiteral("Message"));
  EXPECT_EQ(view.placeholderText(), QStringLiteral("Message"));
  view.setRaw(QStringLiteral("Dear {{trigger.name}}, {{else}}"));
  // The description reads a pill by its label instead of its raw form: "trigger.name" gives
  // "name", while "else" is unknown to the lookup and is marked with a question mark.
  EXPECT_EQ(view.accessibleDescription(), QStringLiteral("Dear name, else ?"));
  view.setFocus();
  view.moveCursor(QTextCursor::End);
  QTest::keyClicks(&view, QStringLiteral("!"));
  // Typing has to renew the description too, not just setRaw.
  EXPECT_EQ(view.accessibleDescription(), QStringLiteral("Dear name, else ?!"));
}

}  // namespace
}  // namespace brindlet
