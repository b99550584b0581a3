// A small window for the outside check of the steps that control other apps: a menu bar, a few
// buttons, two lines of text and a text field. It prints one line for each thing done to it.
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

void say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  // Output to a pipe is normally held back in a buffer; flushing lets a reader see each line as
  // soon as its action happens.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt needs the application object before any widget is created.
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Fixture Notes");

  QMenu* file = window.menuBar()->addMenu("&File");
  QObject::connect(file->addAction("Export\u2026"), &QAction::triggered, [] { say("export chosen"); });
  // Disabled, and without a handler, so choosing it prints nothing.
  file->addAction("Print")->setEnabled(false);
  QMenu* edit = window.menuBar()->addMenu("&Edit");
  QObject::connect(edit->addAction("Select All"), &QAction::triggered, [] { say("select all chosen"); });

  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->addWidget(new QLabel("First line"));
  column->addWidget(new QLabel("Second line"));
  auto* field = new QLineEdit;
  column->addWidget(field);
  auto* row = new QHBoxLayout;
  auto* save = new QPushButton("Save");
  auto* bold = new QToolButton;
  // The button has no text or icon, so this description is the only wording that tells it apart.
  bold->setAccessibleDescription("Make bold");
  auto* send = new QPushButton("Send");
  // While it is disabled a click emits no signal, so "send pressed" appears only if the button
  // gets enabled.
  send->setEnabled(false);
  row->addWidget(save);
  row->addWidget(bold);
  row->addWidget(send);
  column->addLayout(row);
  // The window takes ownership of the central widget, and with it the controls placed in its
  // layouts.
  window.setCentralWidget(central);

  QObject::connect(save, &QPushButton::clicked, [] { say("save pressed"); });
  QObject::connect(bold, &QToolButton::clicked, [] { say("bold pressed"); });
  QObject::connect(send, &QPushButton::clicked, [] { say("send pressed"); });
  // textChanged fires for text set by a program as well as typed text, and reports the full
  // contents each time.
  QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) { say("field: " + text); });
  auto* shortcut = new QShortcut(QKeySequence("Ctrl+Shift+4"), &window);
  QObject::connect(shortcut, &QShortcut::activated, [] { say("shortcut Ctrl+Shift+4"); });

  window.resize(400, 300);
  window.show();
  window.activateWindow();
  field->setFocus();
  // Printed once the window has been shown and focus requested, but just before the event loop
  // starts; input arriving in between waits in the queue.
  say("ready");
  return application.exec();
}
