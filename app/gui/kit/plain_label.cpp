/*
 * Makes QLabels with their text format set explicitly, so Qt does not guess from the words whether
 * they are markup.
 */
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"

namespace brindlet::Kit {

QLabel* label(const QString& text, QWidget* parent) {
  auto* made = new QLabel(parent);
  made->setTextFormat(Qt::PlainText);
  // Given words once, even none: Qt sizes a label that never had any from the font it had then.
  made->setText(QStringLiteral(" "));
  made->setText(text);
  return made;
}

QLabel* label(QWidget* parent) { return label(QString(), parent); }

QLabel* label(const QString& text, const LabelStyle& style, QWidget* parent) {
  QLabel* made = label(text, parent);
  // The weight and the monospaced design take effect only together with a text style.
  if (style.text) Kit::setTextFont(*made, *style.text, style.weight, style.monospaced);
  // A palette role, not a fixed colour, so the text follows palette changes.
  if (style.secondary) made->setForegroundRole(QPalette::PlaceholderText);
  made->setWordWrap(style.wraps);
  if (style.selectable) made->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (style.alignment) made->setAlignment(style.alignment);
  return made;
}

QLabel* richLabel(const QString& html, QWidget* parent) {
  auto* made = new QLabel(parent);
  made->setTextFormat(Qt::RichText);
  made->setText(html);
  return made;
}

QLabel* pageTitle(QWidget& page) {
  // The window title is read once here; a later change of it does not reach the label.
  QLabel* title = label(page.windowTitle(), LabelStyle{.text = Theme::TextStyle::body, .weight = QFont::DemiBold}, &page);
  title->setObjectName(QStringLiteral("page-title"));
  return title;
}

}  // namespace brindlet::Kit
