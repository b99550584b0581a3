// The reference for a focused text field at rest: the least a Qt application does to show a text
// field with the keyboard focus and its cursor blinking (scripts/bench-editor-idle measures it
// beside the application's editor).
#include <QApplication>
#include <QTextEdit>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTextEdit field;
  field.setWindowTitle(QStringLiteral("Bare text field"));
  field.setPlainText(QStringLiteral("Hello"));
  field.resize(600, 80);
  field.show();
  field.activateWindow();
  field.setFocus();
  return QApplication::exec();
}
