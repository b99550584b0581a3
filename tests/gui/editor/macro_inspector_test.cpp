// The inspector over a real application object: input names cleaned while typing, a new input's
// free name, the run link's row and its copy, the agents' warning, the concurrency chosen by a
// screen reader, the earlier versions once they are read, and what changed while it was closed
// shown when it opens.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/app_fixture.h"
#include "gui/assistive_toggle.h"
#include "gui/editor/macro_inspector.h"
#include "gui/gui_application.h"
#include "plugins/plugin_protocol.h"

namespace brindlet {
namespace {

class Inspector : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }
  ~Inspector() override { view.reset(); }

  MacroInspector& open(Macro macro) {
    id = macro.id;
    saveInOrder({macro});
    AppModel& app = start();
    EXPECT_TRUE(until([&] { return app.macros().size() == 1; }));
    view = std::make_unique<MacroInspector>(app, *app.binding(id));
    view->resize(320, 900);
    view->show();
    return *view;
  }
  const Macro& macro() const { return model->macros().front(); }
  template <class W>
  W* find(const char* name) const {
    return view->findChild<W*>(QString::fromLatin1(name));
  }

  Uuid id;
  std::unique_ptr<MacroInspector> view;
};

TEST_F(Inspector, InputsGetFreeNamesAndKeepOnlyLettersAndNumbers) {
  Macro made;
  made.inputs = {MacroInput{.name = "input2"}, MacroInput{.name = "other"}};
  open(made);
  find<QPushButton>("addInput")->click();
  ASSERT_EQ(macro().inputs.size(), 3u);
  EXPECT_EQ(macro().inputs[2].name, "input3");
  auto names = view->findChildren<QLineEdit*>(QStringLiteral("inputName"));
  ASSERT_EQ(names.size(), 3);
  QLineEdit* first = nullptr;
  for (QLineEdit* name : names) {
    if (name->text() == QStringLiteral("input2")) first = name;
  }
  ASSERT_NE(first, nullptr);
  first->selectAll();
  QTest::keyClicks(first, QStringLiteral("two words-x"));
  EXPECT_EQ(first->text(), QStringLiteral("two_words_x"));
  EXPECT_EQ(macro().inputs[0].name, "two_words_x");
}

// Given the narrowest column it allows, the inspector scrolls only up and down: what it holds
// fits across, the choices' labels and the inputs too.
TEST_F(Inspector, HasNoSidewaysScrollingAtItsNarrowest) {
  Macro made;
  made.inputs = {MacroInput{.name = "destinationFolderName"}, MacroInput{.name = "other"}};
  open(made);
  QWidget column;
  auto* layout = new QVBoxLayout(&column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view.get());
  view->show();
  column.resize(260, 700);
  column.show();
  testing::runPostedEvents();  // the layouts settle over a few turns of the event loop, as on screen
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
  EXPECT_LE(view->widget()->width(), view->viewport()->width());
  EXPECT_LE(view->widget()->minimumSizeHint().width(), view->viewport()->width());
  view->setParent(nullptr);
}

TEST_F(Inspector, TheRunLinkShowsWhileLinksMayStartItAndCopiesExactly) {
  open(Macro{});
  auto* row = find<QLabel>("runLink");
  EXPECT_FALSE(row->isVisible());
  find<QCheckBox>("allowsLinks")->click();
  EXPECT_TRUE(macro().allowsLinks);
  EXPECT_TRUE(row->isVisible());
  find<QPushButton>("copyLink")->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), PluginProtocol::runLink(macro()));
  EXPECT_FALSE(find<QLabel>("agentsWarning")->isVisible());
}

TEST_F(Inspector, AConcurrencyChosenByAScreenReaderIsTheMacros) {
  open(Macro{});
  QAbstractButton* parallel = nullptr;
  for (auto* option : view->findChildren<QAbstractButton*>()) {
    if (option->text() == QStringLiteral("Run at the same time")) parallel = option;
  }
  ASSERT_NE(parallel, nullptr);
  EXPECT_EQ(parallel->accessibleDescription(), QStringLiteral("Behaviour"));
  testing::toggleAsAScreenReaderDoes(*parallel);
  EXPECT_EQ(macro().concurrency, ConcurrencyPolicy::parallel);
}

// The earlier versions come from the application object once its saver has read them: a
// version kept after an edit shows with its Restore button.
TEST_F(Inspector, AVersionKeptAfterAnEditShowsOnceItIsRead) {
  Macro made;
  made.name = "Before";
  open(made);
  const auto restores = [&] {
    int count = 0;
    for (auto* button : view->findChildren<QPushButton*>()) count += button->text() == QStringLiteral("Restore");
    return count;
  };
  EXPECT_EQ(restores(), 0);
  model->update(id, [](Macro& m) { m.name = "After"; });
  ASSERT_TRUE(until([&] { return restores() == 1; }));
  for (auto* button : view->findChildren<QPushButton*>()) {
    if (button->text() == QStringLiteral("Restore")) button->click();
  }
  EXPECT_EQ(macro().name, "Before");
}

TEST_F(Inspector, WhatChangedWhileItWasClosedShowsWhenItOpens) {
  Macro made;
  made.name = "Before";
  open(made);
  view->hide();
  model->update(id, [](Macro& m) {
    m.name = "After";
    m.allowsLinks = true;
    m.inputs.push_back(MacroInput{.name = "city", .defaultValue = Value("Utrecht")});
  });
  ASSERT_TRUE(until([&] { return !model->versions().of(id).empty(); }));
  view->show();
  EXPECT_TRUE(find<QCheckBox>("allowsLinks")->isChecked());
  EXPECT_TRUE(find<QLabel>("runLink")->isVisible());
  EXPECT_EQ(find<QLabel>("runLink")->text().toStdString(), PluginProtocol::runLink(macro()));
  auto* input = find<QLineEdit>("inputDefault");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->text(), QStringLiteral("Utrecht"));
  EXPECT_TRUE(until([&] {
    const auto buttons = view->findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [](QPushButton* button) {
      return button->text() == QStringLiteral("Restore") && button->isVisible();
    });
  }));
}

}  // namespace
}  // namespace brindlet
