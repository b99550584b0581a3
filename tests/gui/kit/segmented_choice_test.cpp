// A choice among segments or radio buttons: told whatever checks a button, a click or a screen
// reader's Toggle action, never by the program's own setting, and named for what it chooses.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#include <vector>

#include "gui/assistive_toggle.h"
#include "gui/gui_application.h"
#include "gui/kit/segmented_choice.h"

namespace brindlet {
namespace {

TEST(SegmentedChoice, ActsOnTheCheckedButtonWhateverCheckedIt) {
  testing::ensureGuiApplication();
  for (const auto look : {SegmentedChoice::Look::segments, SegmentedChoice::Look::radios}) {
    SegmentedChoice choice(look, QStringLiteral("Kind"));
    std::vector<QAbstractButton*> buttons{choice.add(3, QStringLiteral("Idea"), QStringLiteral("idea")),
                                          choice.add(5, QStringLiteral("Problem"), QStringLiteral("problem"))};
    std::vector<int> told;
    choice.onChosen = [&](int id) { told.push_back(id); };
    choice.show();

    choice.setChosen(3);
    EXPECT_EQ(choice.chosen(), 3);
    EXPECT_TRUE(told.empty());
    testing::toggleAsAScreenReaderDoes(*buttons[1]);
    EXPECT_EQ(choice.chosen(), 5);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(told, (std::vector<int>{5, 3}));
    // Toggling the checked option leaves it checked and tells nothing.
    testing::toggleAsAScreenReaderDoes(*buttons[0]);
    EXPECT_EQ(choice.chosen(), 3);
    EXPECT_EQ(told.size(), 2U);

    EXPECT_EQ(choice.accessibleName(), QStringLiteral("Kind"));
    // An option group of its own, named after what it chooses.
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&choice);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Kind"));
    // Each option one of exclusive ones: a radio button, checked as chosen, not a check box.
    for (QAbstractButton* button : buttons) {
      EXPECT_EQ(button->accessibleDescription(), QStringLiteral("Kind"));
      QAccessibleInterface* option = QAccessible::queryAccessibleInterface(button);
      EXPECT_EQ(option->role(), QAccessible::RadioButton);
      EXPECT_EQ(option->state().checked, button == buttons[0]);
    }
    EXPECT_EQ(buttons[1]->objectName(), QStringLiteral("problem"));
  }
}

}  // namespace
}  // namespace brindlet
