#include "gui/editor/editor_toolbar.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "core/editor_state.h"
#include "gui/kit/symbol_tint.h"
#include "gui/theme/colors.h"

namespace brindlet {

EditorToolbar::EditorToolbar(EditorState& editor, QWidget* parent)
    : QWidget(parent), options_(new QToolButton(this)) {
  setObjectName(QStringLiteral("editorToolbar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 6, 12, 6);
  row->addStretch(1);
  options_->setObjectName(QStringLiteral("options"));
  options_->setText(QStringLiteral("Options"));
  options_->setAccessibleName(options_->text());
  options_->setToolTip(QStringLiteral("Macro options and inputs"));
  options_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  options_->setAutoRaise(true);
  showSymbol(*options_, "sidebar.trailing", 16, [](const QWidget& w) {
    return Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(w));
  });
  connect(options_, &QToolButton::clicked, &editor, &EditorState::toggleInspector);
  row->addWidget(options_);
}

}  // namespace brindlet
