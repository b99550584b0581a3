#include "gui/settings/settings_window.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/window_role.h"
#include "gui/theme/colors.h"

namespace brindlet {

namespace {

constexpr QSize contentSize{720, 560};
constexpr int tabSymbol = 16;

QWidget* placeholder(QWidget* parent) {
  auto* label = Kit::label(parent);
  label->setObjectName(QStringLiteral("placeholder"));
  return label;
}

}  // namespace

SettingsWindow::SettingsWindow(UserDefaults& defaults, Pages pages, QWidget* parent)
    : QWidget(parent, Qt::Window), defaults_(defaults), tabs_(new QTabWidget(this)) {
  Kit::exposeWindowAs<SettingsWindow, QAccessible::Window>();
  setObjectName(QStringLiteral("settings"));
  setWindowTitle(QStringLiteral("Settings"));
  setFixedSize(contentSize);
  auto* layout = new QVBoxLayout(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  layout->addWidget(tabs_);
  const std::array<const PageFactory*, 4> factories{&pages.general, &pages.accounts, &pages.plugins, &pages.permissions};
  for (const SettingsTabRow& tab : settingsTabs) {
    const PageFactory& make = *factories[static_cast<std::size_t>(tab.value)];
    QWidget* page = make ? make(tabs_) : placeholder(tabs_);
    page->setObjectName(toQt(tab.raw));
    const int index = tabs_->addTab(page, toQt(tab.title));
    showTabSymbol(*tabs_, index, std::string(tab.symbol), tabSymbol, Theme::Semantic::primaryText);
  }
  showStoredTab();
  // Escape and Ctrl+W close it, as they close a dialog.
  for (const char* keys : {"Escape", "Ctrl+W"}) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int index) { saveSettingsTab(defaults_, static_cast<SettingsTab>(index)); });
}

void SettingsWindow::showStoredTab() {
  const QSignalBlocker quiet(tabs_);
  tabs_->setCurrentIndex(static_cast<int>(savedSettingsTab(defaults_)));
}

}  // namespace brindlet
