/*
 * Builds the colour swatches and symbol cells and keeps them in step with one macro reached
 * through a binding. A button's `toggled` signal leads to change(), which writes an edited copy
 * back and calls refresh(); refresh() then sets the buttons from what the binding holds, with
 * their signals blocked so that it starts no further change. No button group makes the choices
 * exclusive: that comes from refresh() comparing each button with the macro. An empty colour or
 * icon string stands for "Automatic".
 */
#include "gui/kit/style_picker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/theme/style_symbols.h"
#include "core/theme/theme_rules.h"
#include "gui/kit/divider.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/style_picker_cells.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int pickerWidth = 372;
constexpr int columns = 8;

}  // namespace

// The registry is kept by reference and read again in each refresh(), so it must outlive the
// picker.
MacroStylePicker::MacroStylePicker(Binding<Macro> macro, const Registry& registry, QWidget* parent)
    : QWidget(parent), macro_(std::move(macro)), registry_(registry) {
  setObjectName(QStringLiteral("stylePicker"));
  setAccessibleName(QStringLiteral("Style"));
  setFixedWidth(pickerWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(Kit::margins(Space::large));
  column->setSpacing(Space::roomy);

  auto* swatches = new QWidget(this);
  // The rings of two neighbours lie in the gap between their circles.
  constexpr int ringsBetween = 2 * Swatch::ringGap;
  // Each swatch carries 3 pixels of ring room on both sides, so taking 6 off the spacing leaves
  // the circles themselves exactly Space::close apart.
  auto* row = Kit::row(swatches, Space::close - ringsBetween);
  for (const auto& entry : Theme::palette()) {
    auto* swatch = new Swatch(entry.name, entry.color, swatches);
    // `toggled` also comes when a button is unchecked: clicking the current swatch writes the same
    // name again, and refresh() checks it once more, so a click can't leave the colour without a
    // choice. The handler owns a copy of the name; the inner lambda may borrow it because change()
    // runs the edit before returning.
    connect(swatch, &QAbstractButton::toggled, this, [this, name = std::string(entry.name)] {
      change([&](Macro& edited) { edited.color = name; });
    });
    swatches_.push_back(swatch);
    row->addWidget(swatch);
  }
  row->addStretch(1);
  column->addWidget(section(QStringLiteral("COLOUR"), automaticColor_, swatches));
  // Connected only after section() has run, since that call is what makes the toggle and fills in
  // the pointer.
  connect(automaticColor_, &QAbstractButton::toggled, this, [this] { change([](Macro& edited) { edited.color.clear(); }); });

  auto* divider = new Kit::Divider(this);
  column->addWidget(divider);

  auto* grid = new QWidget(this);
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setSpacing(Space::close);
  for (std::size_t index = 0; index < Theme::styleSymbols.size(); ++index) {
    auto* cell = new SymbolCell(Theme::styleSymbols[index], grid);
    connect(cell, &QAbstractButton::toggled, this, [this, symbol = std::string(Theme::styleSymbols[index])] {
      change([&](Macro& edited) { edited.icon = symbol; });
    });
    symbols_.push_back(cell);
    // Filled row by row: index 10 lands in row 1, column 2.
    cells->addWidget(cell, static_cast<int>(index) / columns, static_cast<int>(index) % columns, Qt::AlignCenter);
  }
  column->addWidget(section(QStringLiteral("ICON"), automaticIcon_, grid));
  connect(automaticIcon_, &QAbstractButton::toggled, this, [this] { change([](Macro& edited) { edited.icon.clear(); }); });
  // Comes last because it uses both toggles and both button lists.
  refresh();
}

// Puts a heading row, the title at the left and the toggle at the right, above `choices`. The new
// toggle is handed back through `automatic`.
QWidget* MacroStylePicker::section(const QString& title, QAbstractButton*& automatic, QWidget* choices) {
  auto* block = new QWidget(this);
  auto* column = Kit::column(block, Space::close);
  auto* heading = new QHBoxLayout();
  auto* label = Kit::label(title, block);
  Kit::setTextFont(*label, Theme::headingFont);
  label->setForegroundRole(QPalette::PlaceholderText);
  heading->addWidget(label);
  heading->addStretch(1);
  automatic = new AutomaticToggle(block);
  // The title gives the toggle its object name: "COLOUR" becomes "automatic-colour".
  automatic->setObjectName(QStringLiteral("automatic-") + title.toLower());
  heading->addWidget(automatic);
  column->addLayout(heading);
  column->addWidget(choices);
  return block;
}

// Edits a copy and sets it once, so the binding receives a whole macro with its other fields as
// they were. The refresh reads the macro back instead of trusting the copy.
void MacroStylePicker::change(const std::function<void(Macro&)>& edit) {
  Macro macro = macro_.get();
  edit(macro);
  macro_.set(macro);
  refresh();
}

// The buttons answer `toggled`, so that the accessibility bus's toggle acts as a click does;
// showing the macro's state sets them without a word.
void MacroStylePicker::refresh() {
  const Macro macro = macro_.get();
  const auto show = [](QAbstractButton* button, bool chosen) {
    // Without the blocker, setChecked() would emit `toggled`, and showing the state would write to
    // the macro and call refresh() again.
    const QSignalBlocker quiet(button);
    button->setChecked(chosen);
  };
  show(automaticColor_, macro.color.empty());
  show(automaticIcon_, macro.icon.empty());
  // Swatches were added in palette order, so an index means the same entry in both. A non-empty
  // colour that matches no entry leaves every swatch and the colour toggle unchecked.
  for (std::size_t index = 0; index < swatches_.size(); ++index) {
    show(swatches_[index], macro.color == Theme::palette()[index].name);
  }
  // Worked out from the whole macro, so there is a tint for the mark even when the colour is
  // automatic.
  const Theme::ThemeColor tint = Theme::style(macro, registry_).tint;
  for (std::size_t index = 0; index < symbols_.size(); ++index) {
    show(symbols_[index], macro.icon == Theme::styleSymbols[index]);
    symbols_[index]->setMark(tint);
  }
}

}  // namespace brindlet
