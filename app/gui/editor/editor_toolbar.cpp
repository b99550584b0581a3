/*
 * Lays out a single row whose button asks the shared editor state to toggle the inspector; the
 * toolbar itself keeps no record of whether that is open.
 */
#include "gui/editor/editor_toolbar.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "core/application/topics/editor_state.h"
#include "gui/kit/layouts.h"
#include "gui/kit/symbol_tint.h"
#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

EditorToolbar::EditorToolbar(EditorState& editor, QWidget* parent)
    : QWidget(parent), options_(new QToolButton(this)) {
  setObjectName(QStringLiteral("editorToolbar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(Kit::margins(Space::roomy, Space::close));
  // The stretch comes before the button and so pushes it to the trailing edge.
  row->addStretch(1);
  options_->setObjectName(QStringLiteral("options"));
  // Not drawn in the icon-only style, but it supplies the accessible name below.
  options_->setText(QStringLiteral("Options"));
  options_->setAccessibleName(options_->text());
  options_->setToolTip(QStringLiteral("Macro options and inputs"));
  options_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  options_->setAutoRaise(true);
  showSymbol(*options_, "sidebar.trailing", 16, Theme::Semantic::secondaryText);
  connect(options_, &QToolButton::clicked, &editor, &EditorState::toggleInspector);
  row->addWidget(options_);
}

}  // namespace brindlet
