/*
 * Two centred placeholders share a title style and a wrapped explanation: a widget with the
 * application's mark and a button for the editor's place, and a plainer one for the inspector's.
 * Both put equal stretches above and below their contents, which keeps them at mid-height. The
 * button does not open anything itself; it sets a flag on the editor state, and whoever follows
 * that flag opens the gallery.
 */
#include "gui/main_window/no_macro_selected.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/application/topics/editor_state.h"
#include "core/linux_wording.h"
#include "core/qt_text.h"
#include "gui/kit/filled_button.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/symbol_tint.h"
#include "gui/mark/mark.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int markSide = 56;

// "No Macro Selected", in the editor's place and the inspector's.
constexpr Kit::LabelStyle titleStyle{.text = Theme::TextStyle::title, .weight = QFont::Bold, .alignment = Qt::AlignCenter};

// The explanation, centred and at most 360 wide: a row with room either side, since a label
// placed by an alignment is given the height of one unwrapped line, not that of its lines.
QLayout* description(const QString& text, QWidget* parent) {
  auto* label = Kit::label(text, {.secondary = true, .wraps = true, .alignment = Qt::AlignCenter}, parent);
  // The label's stretch factor lets it take the width first, up to this limit, and the side
  // stretches share what is left. In a row of 600 the label gets 360 and each side 120.
  label->setMaximumWidth(360);
  auto* row = new QHBoxLayout();
  row->addStretch();
  row->addWidget(label, 1);
  row->addStretch();
  return row;
}

}  // namespace

NoMacroSelected::NoMacroSelected(EditorState& editor, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("empty-state"));
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  auto* mark = Kit::label(this);
  mark->setAlignment(Qt::AlignCenter);
  // The picture is asked for at 56 * 2 = 112 and marked below as having two pixels to each unit,
  // so it takes up 56 and stays sharp on dense screens. If there is none, the label stays empty
  // and the rest is laid out as usual.
  if (const auto png = Mark::appIconPNG(markSide * 2)) {
    QPixmap picture;
    picture.loadFromData(*png, "PNG");
    picture.setDevicePixelRatio(2.0);
    mark->setPixmap(picture);
  }
  column->addWidget(mark);
  column->addSpacing(Space::close);
  column->addWidget(Kit::label(QStringLiteral("No Macro Selected"), titleStyle, this));
  column->addLayout(description(toQt(LinuxWording::noMacroSelected), this));
  auto* create = new QPushButton(QStringLiteral("New Macro"), this);
  create->setObjectName(QStringLiteral("empty-state-new-macro"));
  create->setDefault(true);
  Kit::fillWithBrand(*create);
  // The state is captured by reference, so it must outlive this widget, whose end also ends the
  // connection.
  connect(create, &QPushButton::clicked, this, [&editor] { editor.setShowNewMacro(true); });
  column->addWidget(create, 0, Qt::AlignHCenter);
  column->addStretch(1);
}

// Each call makes a new widget owned by the parent. The caller places it in a layout and can
// delete it when something else takes its place.
QWidget* noMacroInspector(QWidget* parent) {
  auto* face = new QWidget(parent);
  face->setObjectName(QStringLiteral("inspector-empty"));
  auto* column = new QVBoxLayout(face);
  column->addStretch(1);
  auto* icon = Kit::label(face);
  icon->setAlignment(Qt::AlignCenter);
  showSymbol(*icon, "sidebar.trailing", 32, Theme::Semantic::secondaryText);
  column->addWidget(icon);
  column->addWidget(Kit::label(QStringLiteral("No Macro Selected"), titleStyle, face));
  column->addLayout(description(QStringLiteral("Options are for the macro you're editing."), face));
  column->addStretch(1);
  return face;
}

}  // namespace brindlet
