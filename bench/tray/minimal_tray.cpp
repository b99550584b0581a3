// The reference for the tray's start-up time: the least a Qt application does to show an icon
// in the tray (scripts/bench-tray times it beside the application).
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QPixmap square(22, 22);
  square.fill(Qt::darkGray);
  QSystemTrayIcon tray{QIcon(square)};
  tray.show();
  return QApplication::exec();
}
