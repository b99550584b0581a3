// The review sheet: the accepting button waits for every code step's own tick, Escape declines,
// what the offer carries is shown as plain text, and apps are named as the editor names them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/app_fixture.h"
#include "base/atomic_file.h"
#include "builtins/standard_registry.h"
#include "exchange/macro_exchange.h"
#include "gui/main_window/review_line.h"
#include "gui/main_window/review_sheet.h"
#include "gui/gui_application.h"

namespace brindlet {
namespace {

// Each test builds a macro, has sheetFor turn it into an offer and show its sheet, then finds the
// widgets by object name and works them as a person would. Whatever the sheet decides comes back
// through its callback into answers, so a test can tell accepting, declining and no answer apart.
class ReviewSheetTest : public ::testing::Test {
 protected:
  // No QWidget can be constructed before the application object exists, so this comes ahead of
  // each test's sheet.
  void SetUp() override { testing::ensureGuiApplication(); }

  // The offer replaces nothing and no other macros are known, so each sheet here reviews a new
  // macro. The callback holds this, so a sheet mustn't outlive the fixture; the tests keep theirs
  // in a local, which goes first.
  std::unique_ptr<ReviewSheet> sheetFor(const Macro& macro, const std::string& source) {
    const PendingImport offer{.id = Uuid::random(), .macro = macro, .source = source, .replaces = std::nullopt,
                              .proposalID = std::nullopt, .fromAgent = true};
    auto sheet = std::make_unique<ReviewSheet>(
        Review::content(offer, Review::Context{.registry = registry,
                                               .macros = {},
                                               .globalNames = {},
                                               .waiting = 1,
                                               .appName = [](std::string_view id) { return std::string(id); }}),
        [this](bool accept) { answers.push_back(accept); });
    // Shown here because the tests check isVisible.
    sheet->show();
    return sheet;
  }

  // The search goes through the whole widget tree, but it finds only the boxes built so far: a
  // large offer has to be scrolled to its end before this list is complete.
  static QList<QCheckBox*> ticks(QWidget& sheet) {
    return sheet.findChildren<QCheckBox*>(QStringLiteral("tick"));
  }

  Registry registry = Builtins::standardRegistry();
  // One entry for each call of the callback, in order. A list rather than a flag, so that a sheet
  // closed without an answer differs from one declined.
  std::vector<bool> answers;
};

TEST_F(ReviewSheetTest, EachCodeStepHasItsOwnTickAndAcceptingWaitsForAll) {
  Macro macro;
  macro.name = "Twins";
  // Both steps share type and name and differ only in their script, so a tick remembered by name
  // would show up as both boxes changing together.
  macro.actions = {Step{.type = "shell", .name = "run", .params = {{"script", Value("echo shown")}}},
                   Step{.type = "shell", .name = "run", .params = {{"script", Value("echo second")}}}};
  auto sheet = sheetFor(macro, "an AI agent");
  auto* accept = sheet->findChild<QPushButton*>(QStringLiteral("accept"));
  auto* reminder = sheet->findChild<QLabel*>(QStringLiteral("reminder"));
  ASSERT_TRUE(accept && reminder);
  std::vector<QString> codes;
  for (QLabel* code : sheet->findChildren<QLabel*>(QStringLiteral("code"))) codes.push_back(code->text());
  EXPECT_EQ(codes, (std::vector<QString>{"echo shown", "echo second"}));

  const auto boxes = ticks(*sheet);
  // Asserted, not expected, because the boxes are indexed below.
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_FALSE(accept->isEnabled());
  EXPECT_EQ(reminder->text(), "Tick each of the 2 steps that run code once you've read it.");
  boxes[0]->click();
  EXPECT_FALSE(boxes[1]->isChecked()) << "a tick belongs to one step";
  EXPECT_FALSE(accept->isEnabled());
  // One of the two is ticked, so the reminder counts what is left and changes to its singular
  // wording.
  EXPECT_EQ(reminder->text(), "Tick the step that runs code once you've read it.");
  boxes[1]->click();
  EXPECT_TRUE(accept->isEnabled());
  // isVisibleTo leaves the sheet's own visibility out of it, so this fails only if the reminder
  // itself is still shown.
  EXPECT_FALSE(reminder->isVisibleTo(sheet.get()));
  boxes[0]->click();
  EXPECT_FALSE(accept->isEnabled()) << "unticking takes the permission back";
  // Ticked again because a disabled button ignores click(), and the accepting below would then
  // record nothing.
  boxes[0]->click();

  accept->click();
  // The accepting left the sheet open, so Escape still reaches it and adds a second answer, false
  // after true.
  QTest::keyClick(sheet.get(), Qt::Key_Escape);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_TRUE(sheet->isVisible()) << "the decision, not the sheet, closes it";

  // Quitting closes every window: that is no answer.
  sheet->close();
  // Still the same two answers: a close that counted as declining would have added a third.
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(ReviewSheetTest, ANewMacroWithoutRisksIsAddedWithReturn) {
  Macro macro;
  macro.name = "Calm";
  // A wait step runs no code, so there is nothing to tick and Return accepts straight away.
  macro.actions = {Step{.type = "wait", .name = "wait1"}};
  auto sheet = sheetFor(macro, "Calm.brindlet");
  EXPECT_EQ(sheet->windowTitle(), "Add \u201CCalm\u201D?");
  EXPECT_TRUE(ticks(*sheet).empty());
  EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("allClear")));
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST_F(ReviewSheetTest, WhatTheOfferCarriesIsPlainText) {
  Macro macro;
  // Read as rich text, the unclosed comment at the end would swallow whatever followed the name in
  // the same label, here the closing quote and question mark.
  macro.name = "<b>Safe</b><!--";
  Step hidden{.type = "shell", .name = "<i>x</i>", .params = {{"script", Value("<span style='display:none'>rm</span>")}}};
  hidden.label = "<font color=white>hidden</font>";
  macro.actions = {hidden};
  auto sheet = sheetFor(macro, "<a href='x'>Your IT team</a>");
  const QList<QLabel*> labels = sheet->findChildren<QLabel*>();
  const auto shows = [&](const QString& text) {
    // Both halves are needed: text() gives back the string as it was set even when the label draws
    // it as rich text, so only the format shows that the tags appear as written.
    return std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
      return label->text() == text && label->textFormat() == Qt::PlainText;
    });
  };
  EXPECT_TRUE(shows("Add \u201C<b>Safe</b><!--\u201D?"));
  EXPECT_TRUE(shows("From <a href='x'>Your IT team</a>"));
  EXPECT_TRUE(shows("<span style='display:none'>rm</span>"));
  EXPECT_TRUE(shows("<font color=white>hidden</font>"));
}

// A large offer's rows come a block at a time as they come into reach: the sheet is shown at
// once, scrolling brings the rest, and every code step's tick still counts.
TEST_F(ReviewSheetTest, ALargeOfferGetsItsRowsAsTheyComeIntoReachAndEveryTickCounts) {
  Macro macro;
  macro.name = "Large";
  constexpr int steps = 600;
  for (int index = 0; index < steps; ++index) {
    const std::string name = "step" + std::to_string(index);
    // Indices 99, 199 and so on to 599 run code, six in all. The last is the very last row, so its
    // tick exists only once every row has been built.
    macro.actions.push_back(index % 100 == 99 ? Step{.type = "shell", .name = name, .params = {{"script", Value("echo")}}}
                                              : Step{.type = "wait", .name = name});
  }
  auto sheet = sheetFor(macro, "Large.brindlet");
  // Counts afresh at each call, since rows are added while the test runs.
  const auto rows = [&] { return sheet->findChildren<ReviewLine*>(QStringLiteral("reviewLine")).size(); };
  EXPECT_LT(rows(), steps) << "built at once";
  auto* accept = sheet->findChild<QPushButton*>(QStringLiteral("accept"));
  auto* scroll = sheet->findChild<QScrollArea*>(QStringLiteral("outlineScroll"));
  ASSERT_TRUE(accept && scroll);
  // The check is repeated with events handled in between. Each round first scrolls to the end,
  // reading the maximum again because new rows move it, and then counts. The inner parentheses
  // keep the comma between the two from splitting the macro's arguments.
  QTRY_VERIFY_WITH_TIMEOUT((scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum()),
                            rows() == steps),
                           20000);
  const auto boxes = ticks(*sheet);
  ASSERT_EQ(boxes.size(), steps / 100);
  // The button is checked before each click, so it must stay disabled through five ticks and
  // become enabled only with the sixth.
  for (QCheckBox* box : boxes) {
    EXPECT_FALSE(accept->isEnabled());
    box->click();
  }
  EXPECT_TRUE(accept->isEnabled());
}

class ReviewOfTheOffer : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }
};

// Goes the application's own way: the macro is exported to a file, the file is offered, and
// makeFor builds the sheet from the application alone once the offer is pending.
TEST_F(ReviewOfTheOffer, AppsAreNamedByTheLookupTheApplicationHandsIn) {
  AppModel& app = start();
  Macro macro;
  macro.name = "Notes";
  macro.triggers = {TriggerConfig{.type = "app", .params = {{"app", Value("org.example.Notes.desktop")}}}};
  AtomicFile::write(support / "notes.brindlet", MacroExchange::exportMacro(macro));
  app.offers().offerImport(support / "notes.brindlet");
  // makeFor is handed no offer, so one must be pending before it is called.
  ASSERT_TRUE(until([&] { return app.offers().pendingImport().has_value(); }));
  // Declared before the sheet so that it is destroyed after it; the other way round, a window that
  // is the sheet's parent would delete it first and the unique_ptr a second time.
  QWidget window;
  std::unique_ptr<ReviewSheet> sheet(ReviewSheet::makeFor(app, &window, [](std::string_view id) {
    return id == "org.example.Notes.desktop" ? std::string("Notes") : std::string(id);
  }));
  ASSERT_TRUE(sheet);
  const QList<QLabel*> summaries = sheet->findChildren<QLabel*>(QStringLiteral("summary"));
  ASSERT_EQ(summaries.size(), 1);
  EXPECT_TRUE(summaries[0]->accessibleName().contains("Notes")) << summaries[0]->accessibleName().toStdString();
  // The raw identifier contains "Notes" too, so the check above would pass without any lookup;
  // this one rules that out.
  EXPECT_FALSE(summaries[0]->accessibleName().contains("org.example")) << summaries[0]->accessibleName().toStdString();
}

}  // namespace
}  // namespace brindlet
