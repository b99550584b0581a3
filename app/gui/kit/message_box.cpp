/*
 * Escapes button and informative texts before Qt's message box gets them, and widens the box
 * through a spacer in its grid layout.
 */
#include "gui/kit/message_box.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextDocument>

#include "gui/kit/menu_text.h"
#include "gui/theme/metrics.h"

namespace brindlet::Kit {

MessageBox::MessageBox(QWidget* parent) : QMessageBox(parent) { setTextFormat(Qt::PlainText); }

QPushButton* MessageBox::addButton(const QString& text, ButtonRole role) {
  return QMessageBox::addButton(menuText(text), role);
}

void MessageBox::setInformativeText(const QString& text) {
  // An empty text is passed on as it is, since converting it would give markup that is not empty.
  QMessageBox::setInformativeText(text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
}

void MessageBox::showEvent(QShowEvent* event) {
  // Qt sizes the box to its layout's least width as it shows it.
  auto* grid = qobject_cast<QGridLayout*>(layout());
  // Showing again with the same grid adds no second spacer.
  if (grid != nullptr && grid != widened_) {
    grid->addItem(new QSpacerItem(Theme::Metrics::messageBoxWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
    widened_ = grid;
  }
  QMessageBox::showEvent(event);
}

}  // namespace brindlet::Kit
