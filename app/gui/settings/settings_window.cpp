/*
 * Builds a fixed-size window whose tabs come from one table, and keeps the chosen tab in the user
 * defaults. The constructor makes a page for each table row, selects the stored tab, and only then
 * listens for changes, so building the window doesn't write the setting. A tab's index and its
 * SettingsTab value are used as the same number in both directions, so the table's order must
 * match the enum's values.
 */
#include "gui/settings/settings_window.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/application/app_model.h"
#include "core/qt_text.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/window_role.h"
#include "gui/settings/accounts_page.h"
#include "gui/settings/general_page.h"
#include "gui/settings/permissions_page.h"
#include "gui/settings/plugins_page.h"
#include "gui/theme/colors.h"

namespace brindlet {

namespace {

constexpr QSize contentSize{720, 560};
constexpr int tabSymbol = 16;
// One page for each row of the tab table; `page` makes each of them.
static_assert(settingsTabs.size() == 4);

QWidget* placeholder(QWidget* parent) {
  auto* label = Kit::label(parent);
  label->setObjectName(QStringLiteral("placeholder"));
  return label;
}

}  // namespace

SettingsWindow::SettingsWindow(UserDefaults& defaults, Sources sources, QWidget* parent)
    : QWidget(parent, Qt::Window), defaults_(defaults), tabs_(new QTabWidget(this)) {
  Kit::exposeWindowAs<SettingsWindow, QAccessible::Window>();
  setObjectName(QStringLiteral("settings"));
  setWindowTitle(QStringLiteral("Settings"));
  setFixedSize(contentSize);
  auto* layout = new QVBoxLayout(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  layout->addWidget(tabs_);
  for (const SettingsTabRow& tab : settingsTabs) {
    QWidget* made = page(tab.value, sources);
    made->setObjectName(toQt(tab.raw));
    const int index = tabs_->addTab(made, toQt(tab.title));
    showTabSymbol(*tabs_, index, std::string(tab.symbol), tabSymbol, Theme::Semantic::primaryText);
  }
  showStoredTab();
  // Escape and Ctrl+W close it, as they close a dialog.
  for (const char* keys : {"Escape", "Ctrl+W"}) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
  // Connected last: QTabWidget emits currentChanged when its first tab is added, and an earlier
  // connection would store index 0 over the person's choice.
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int index) { saveSettingsTab(defaults_, static_cast<SettingsTab>(index)); });
}

// The pages get the tab widget as their parent, which deletes them with itself. A case whose
// source is null breaks out to the placeholder, so each row still gets a widget and the tab
// indexes stay in step with the enum.
QWidget* SettingsWindow::page(SettingsTab tab, const Sources& sources) {
  switch (tab) {
    case SettingsTab::general:
      if (sources.general != nullptr) return new GeneralPage(*sources.general, tabs_);
      break;
    case SettingsTab::accounts:
      if (sources.model != nullptr) return new AccountsPage(*sources.model, tabs_);
      break;
    case SettingsTab::plugins:
      if (sources.model != nullptr) return new PluginsPage(*sources.model, sources.tools, sources.artwork, tabs_);
      break;
    case SettingsTab::permissions:
      if (sources.model != nullptr) return new PermissionsPage(sources.model->permissions(), tabs_);
      break;
  }
  return placeholder(tabs_);
}

void SettingsWindow::showStoredTab() {
  // Once the constructor has connected the tabs, selecting the stored one would emit
  // currentChanged and write the same value straight back.
  const QSignalBlocker quiet(tabs_);
  tabs_->setCurrentIndex(static_cast<int>(savedSettingsTab(defaults_)));
}

}  // namespace brindlet
