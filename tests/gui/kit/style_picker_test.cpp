// The style picker: what it writes into the macro and what it shows as chosen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "builtins/standard_registry.h"
#include "gui/gui_application.h"
#include "gui/kit/style_picker.h"

namespace brindlet {
namespace {

// The picker under test reads and writes the macro member through the binding, so a test acts on
// the picker's buttons and then checks the macro directly.
class StylePicker : public ::testing::Test {
 protected:
  void SetUp() override { testing::ensureGuiApplication(); }
  // Finds a button by object name, and gives null if the picker has none of that name.
  QAbstractButton* button(MacroStylePicker& picker, const char* name) {
    return picker.findChild<QAbstractButton*>(QString::fromLatin1(name));
  }
  Registry registry = Builtins::standardRegistry();
  Macro macro;
  // Reading hands out a copy and writing replaces the whole macro, so a change made by the picker
  // reaches the member only through the setter.
  Binding<Macro> binding{[this] { return macro; }, [this](const Macro& changed) { macro = changed; }};
};

TEST_F(StylePicker, ANewMacroIsAutomaticInBothWithNothingMarked) {
  MacroStylePicker picker(binding, registry);
  EXPECT_TRUE(button(picker, "automatic-colour")->isChecked());
  EXPECT_TRUE(button(picker, "automatic-icon")->isChecked());
  // The prefixes leave out the two automatic buttons, which are meant to be checked here.
  for (auto* cell : picker.findChildren<QAbstractButton*>()) {
    if (cell->objectName().startsWith("swatch-") || cell->objectName().startsWith("symbol-")) {
      EXPECT_FALSE(cell->isChecked()) << cell->objectName().toStdString();
    }
  }
  EXPECT_EQ(button(picker, "swatch-teal")->accessibleName(), "Teal");
}

TEST_F(StylePicker, ClicksWriteTheColourAndIconAndAutomaticClearsThem) {
  MacroStylePicker picker(binding, registry);
  // The steps run on one picker and build on each other, so each row gives the state after all
  // clicks so far. After "swatch-red" the icon is still "bolt.fill", and "automatic-colour" then
  // clears the colour alone.
  const struct {
    const char* click;
    std::string color, icon;
  } steps[] = {
      {"automatic-colour", "", ""},  // already ticked: nothing changes
      {"swatch-teal", "teal", ""},
      {"symbol-bolt.fill", "teal", "bolt.fill"},  // the automatic fallback, now chosen
      {"swatch-red", "red", "bolt.fill"},
      {"automatic-colour", "", "bolt.fill"},
      {"automatic-icon", "", ""},
  };
  for (const auto& step : steps) {
    QTest::mouseClick(button(picker, step.click), Qt::LeftButton);
    EXPECT_EQ(macro.color, step.color) << step.click;
    EXPECT_EQ(macro.icon, step.icon) << step.click;
    // Automatic is stored as an empty string, so its button must be checked exactly when the field
    // is empty.
    EXPECT_EQ(button(picker, "automatic-colour")->isChecked(), step.color.empty()) << step.click;
    EXPECT_EQ(button(picker, "automatic-icon")->isChecked(), step.icon.empty()) << step.click;
  }
}

TEST_F(StylePicker, TheAccessibilityBussToggleActsAsAClick) {
  MacroStylePicker picker(binding, registry);
  // What a screen reader's toggle action does to a checkable button.
  button(picker, "swatch-pink")->toggle();
  EXPECT_EQ(macro.color, "pink");
  // A second toggle would uncheck an ordinary checkable button; here the chosen swatch has to stay
  // chosen and the colour stay written. Only another choice, such as automatic, takes it away.
  button(picker, "swatch-pink")->toggle();
  EXPECT_EQ(macro.color, "pink");
  EXPECT_TRUE(button(picker, "swatch-pink")->isChecked());
  button(picker, "automatic-colour")->toggle();
  EXPECT_EQ(macro.color, "");
  EXPECT_FALSE(button(picker, "swatch-pink")->isChecked());
}

TEST_F(StylePicker, AStoredChoiceOutsideTheListsMarksNothingAndIsNotAutomatic) {
  // Differs from the swatch's "teal" only in its capital, which shows that stored values are
  // matched exactly. Both fields are set before the picker is built, so this is what it opens
  // with; neither is empty, so neither counts as automatic.
  macro.color = "Teal";
  macro.icon = "tortoise.fill";
  MacroStylePicker picker(binding, registry);
  EXPECT_FALSE(button(picker, "automatic-colour")->isChecked());
  EXPECT_FALSE(button(picker, "automatic-icon")->isChecked());
  EXPECT_FALSE(button(picker, "swatch-teal")->isChecked());
}

}  // namespace
}  // namespace brindlet
