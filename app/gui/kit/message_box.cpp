#include "gui/kit/message_box.h"

#include <QPushButton>
#include <QTextDocument>

#include "gui/kit/menu_text.h"

namespace brindlet::Kit {

MessageBox::MessageBox(QWidget* parent) : QMessageBox(parent) { setTextFormat(Qt::PlainText); }

QPushButton* MessageBox::addButton(const QString& text, ButtonRole role) {
  return QMessageBox::addButton(menuText(text), role);
}

void MessageBox::setInformativeText(const QString& text) {
  QMessageBox::setInformativeText(text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
}

}  // namespace brindlet::Kit
