#include "gui/kit/plain_label.h"

namespace brindlet::Kit {

QLabel* label(const QString& text, QWidget* parent) {
  auto* made = new QLabel(parent);
  made->setTextFormat(Qt::PlainText);
  made->setText(text);
  return made;
}

QLabel* label(QWidget* parent) { return label(QString(), parent); }

QLabel* richLabel(const QString& html, QWidget* parent) {
  auto* made = new QLabel(parent);
  made->setTextFormat(Qt::RichText);
  made->setText(html);
  return made;
}

}  // namespace brindlet::Kit
