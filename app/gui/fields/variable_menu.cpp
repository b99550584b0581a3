/*
 * Lists the variables a field can refer to and hands the chosen one to the insert callback. The
 * owner passes in the current list through setVariables, which rebuilds the grouped menu and also
 * decides whether the button is shown at all.
 */
#include "gui/fields/variable_menu.h"

#include <QMenu>

#include "core/fields/menu_groups.h"
#include "gui/kit/menu_text.h"
#include "gui/kit/palette_follower.h"
#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

VariableMenu::VariableMenu(std::function<void(const VariableOption&)> insert, QWidget* parent)
    : QToolButton(parent), insert_(std::move(insert)) {
  setObjectName(QStringLiteral("variableMenu"));
  setAccessibleName(QStringLiteral("Insert a variable"));
  setToolTip(QStringLiteral("Insert a value from the trigger or an earlier step"));
  setAutoRaise(true);
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("variables"));
  // Opened without waiting and without the arrow a tool button's own menu would show.
  connect(this, &QToolButton::clicked, this, [this] { menu_->popup(mapToGlobal(rect().bottomLeft())); });
  Kit::PaletteFollower::follow(*this, QStringLiteral("symbol"), [this] { paintSymbol(); });
  // Hidden until setVariables brings a list that isn't empty.
  setVisible(false);
}

void VariableMenu::setVariables(const std::vector<VariableOption>& variables) {
  // The same list leaves the menu and its actions alone. An empty menu is always rebuilt, so a
  // first call with an empty list still goes on to set the visibility.
  if (variables == variables_ && !menu_->isEmpty()) return;
  variables_ = variables;
  menu_->clear();
  for (const MenuGroups::VariableSection& section : MenuGroups::variableSections(variables_)) {
    menu_->addSection(Kit::menuText(section.group));
    for (const VariableOption& option : section.options) {
      // The option is captured by copy, because the sections looped over here are gone by the time
      // an item is chosen.
      menu_->addAction(Kit::menuText(option.label), this, [this, option] {
        if (insert_) insert_(option);
      });
    }
  }
  setVisible(!variables_.empty());
}

void VariableMenu::paintSymbol() {
  const QColor tint = Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(*this));
  setIcon(QIcon(Theme::symbol("curlybraces", tint, Theme::Metrics::fieldButtonSymbol, devicePixelRatioF())));
}

}  // namespace brindlet
