/*
 * Lists the catalogue's installed apps and lets one be picked. The constructor asks the catalogue
 * for a new read, and its changed signal rebuilds the list through fill(), which carries the
 * selection across by app id. That id sits in each item's user role, where chosen() finds it again
 * for the dialog's opener to read on acceptance.
 */
#include "gui/fields/app_chooser.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindlet {

namespace {

constexpr int listIconSide = 24;

}  // namespace

AppChooser::AppChooser(AppImages& apps, QWidget* parent) : QDialog(parent), apps_(apps) {
  setObjectName(QStringLiteral("appChooser"));
  setWindowTitle(QStringLiteral("Choose an App"));
  setWindowModality(Qt::WindowModal);
  resize(360, 420);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("apps"));
  list_->setAccessibleName(QStringLiteral("Installed apps"));
  list_->setIconSize(QSize(listIconSide, listIconSide));
  list_->setUniformItemSizes(true);
  // It opens with the apps last read and takes those read now when they come.
  apps.catalog().refresh();
  connect(&apps.catalog(), &AppCatalog::changed, this, [this] { fill(); });
  fill();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setText(QStringLiteral("Choose"));
  // fill() has just built the list without making an item current; from here the signal below
  // keeps the button in step.
  ok->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::currentItemChanged, ok,
          [ok](QListWidgetItem* current) { ok->setEnabled(current != nullptr); });
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

void AppChooser::fill() {
  // Read before clear(), which deletes the items. An app gone from the new list matches nothing
  // below, so the selection isn't restored.
  const QString selected = chosen();
  list_->clear();
  for (const AppCatalog::Entry& app : apps_.catalog().installed()) {
    const QString id = QString::fromStdString(app.id);
    // Passing list_ as the parent appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(apps_.icon(app.id), QString::fromStdString(app.name), list_);
    item->setData(Qt::UserRole, id);
    if (id == selected) list_->setCurrentItem(item);
  }
}

QString AppChooser::chosen() const {
  const QListWidgetItem* item = list_->currentItem();
  return item != nullptr ? item->data(Qt::UserRole).toString() : QString();
}

}  // namespace brindlet
