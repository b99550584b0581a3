#include "gui/main_window/sidebar_prompts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/main_window/sidebar_rules.h"
#include "gui/kit/plain_label.h"

namespace brindlet {

Kit::MessageBox* confirmDelete(AppModel& model, const Macro& macro, QWidget* window) {
  auto* box = new Kit::MessageBox(window);
  box->setObjectName(QStringLiteral("delete-confirmation"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setIcon(Kit::MessageBox::Warning);
  // The question is the box's own text; the window's title names the act, not the question again.
  // The deleted macro comes back with Undo, as any change does, so the box says so.
  box->setWindowTitle(QStringLiteral("Delete Macro"));
  box->setText(QString::fromStdString(SidebarRules::deleteTitle(macro)));
  box->setInformativeText(QStringLiteral("Edit \u203A Undo (Ctrl+Z) brings it back."));
  QPushButton* remove = box->addButton(QStringLiteral("Delete"), Kit::MessageBox::DestructiveRole);
  box->addButton(Kit::MessageBox::Cancel);
  box->setDefaultButton(Kit::MessageBox::Cancel);
  QPointer<AppModel> app(&model);
  QObject::connect(remove, &QPushButton::clicked, box, [app, id = macro.id] {
    if (app) app->deleteMacro(id);
  });
  box->open();
  return box;
}

NewFolderPrompt::NewFolderPrompt(AppModel& model, const Uuid& macroID, QWidget* window)
    : QDialog(window), name_(new QLineEdit(this)) {
  setObjectName(QStringLiteral("new-folder-prompt"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::WindowModal);
  setWindowTitle(QStringLiteral("New Folder"));
  auto* layout = new QVBoxLayout(this);
  auto* title = Kit::label(QStringLiteral("New Folder"), this);
  // Only its weight is its own: it takes the rest from the window, as the desktop's font changes.
  QFont bold;
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  layout->addWidget(Kit::label(QStringLiteral("The macro moves into it. A folder disappears when its last macro leaves."), this));
  name_->setObjectName(QStringLiteral("new-folder-name"));
  name_->setPlaceholderText(QStringLiteral("Name"));
  name_->setAccessibleName(QStringLiteral("Name"));
  layout->addWidget(name_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* create = buttons->addButton(QStringLiteral("Create"), QDialogButtonBox::AcceptRole);
  create->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  QPointer<AppModel> app(&model);
  connect(buttons, &QDialogButtonBox::accepted, this, [this, app, macroID] {
    const auto folder = SidebarRules::newFolderName(name_->text().toStdString());
    if (app && folder) app->update(macroID, [&](Macro& m) { m.folder = *folder; });
    accept();
  });
}

}  // namespace brindlet
