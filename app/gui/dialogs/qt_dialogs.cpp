#include "gui/dialogs/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include "base/app_info.h"

namespace brindlet {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// In front of whatever app is in front now, once its modal loop has shown it (a dialog shown
// before would not become modal).
void bringForward(QWidget& dialog) {
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  QTimer::singleShot(0, &dialog, [&dialog] {
    dialog.raise();
    dialog.activateWindow();
  });
}

}  // namespace

asio::awaitable<std::string> QtDialogs::alert(std::string title, std::string message,
                                              std::vector<std::string> buttons) {
  return asio::co_spawn(
      mainThread_,
      [title = std::move(title), message = std::move(message),
       buttons = std::move(buttons)]() -> asio::awaitable<std::string> {
        co_return showAlert(title, message, buttons);
      },
      asio::use_awaitable);
}

asio::awaitable<std::optional<std::string>> QtDialogs::prompt(std::string title, std::string message,
                                                              std::string initial) {
  return asio::co_spawn(
      mainThread_,
      [title = std::move(title), message = std::move(message),
       initial = std::move(initial)]() -> asio::awaitable<std::optional<std::string>> {
        co_return showPrompt(title, message, initial);
      },
      asio::use_awaitable);
}

std::string QtDialogs::showAlert(const std::string& title, const std::string& message,
                                 const std::vector<std::string>& buttons) {
  QMessageBox box;
  box.setWindowTitle(qt(std::string(AppInfo::name)));
  box.setText(qt(title));
  box.setInformativeText(qt(message));
  std::vector<QAbstractButton*> added;
  for (const std::string& button : buttons) added.push_back(box.addButton(qt(button), QMessageBox::AcceptRole));
  if (!added.empty()) box.setDefaultButton(static_cast<QPushButton*>(added.front()));
  bringForward(box);
  box.exec();
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (box.clickedButton() == added[i]) return buttons[i];
  }
  return {};
}

std::optional<std::string> QtDialogs::showPrompt(const std::string& title, const std::string& message,
                                                 const std::string& initial) {
  QDialog dialog;
  dialog.setWindowTitle(qt(std::string(AppInfo::name)));
  auto* layout = new QVBoxLayout(&dialog);
  auto* heading = new QLabel(qt(title.empty() ? std::string(AppInfo::name) : title));
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);
  if (!message.empty()) {
    auto* text = new QLabel(qt(message));
    text->setWordWrap(true);
    layout->addWidget(text);
  }
  auto* field = new QLineEdit(qt(initial));
  field->setMinimumWidth(280);
  layout->addWidget(field);
  auto* answers = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  answers->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  answers->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  layout->addWidget(answers);
  QObject::connect(answers, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(answers, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  bringForward(dialog);
  field->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return field->text().toStdString();
}

}  // namespace brindlet
