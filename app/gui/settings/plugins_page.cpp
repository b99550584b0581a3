/*
 * Lists the installed plugins as cards, with the problems found and a footer about making plugins.
 * The constructor lays out the fixed parts once; refresh() then matches the cards to the plugin
 * list by id and writes the problem lines anew, at the start and on each signal from the list.
 * Changes of the macros take a shorter path that only renews the use shown on each card. Reload
 * and Remove act on the plugin list and leave the cards to its signals.
 */
#include "gui/settings/plugins_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "base/app_info.h"
#include "core/application/app_model.h"
#include "core/linux_wording.h"
#include "core/made_folder.h"
#include "core/settings/plugin_texts.h"
#include "gui/kit/file_manager.h"
#include "gui/kit/layouts.h"
#include "gui/kit/message_box.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/settings/authoring_card.h"
#include "gui/settings/page_parts.h"
#include "gui/settings/plugin_card.h"
#include "gui/kit/symbol_label.h"
#include "gui/settings/settings_panel.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "core/qt_text.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

using PageParts::titleFont;

}  // namespace

PluginsPage::PluginsPage(AppModel& model, AgentTools tools, PluginArtwork artwork, QWidget* parent)
    : QScrollArea(parent),
      model_(model),
      plugins_(model.plugins()),
      tools_(std::move(tools)),
      artwork_(std::move(artwork)),
      cardList_(new QVBoxLayout()) {
  setObjectName(QStringLiteral("plugins-page"));
  setAccessibleName(QStringLiteral("Plugins"));
  QVBoxLayout* column = PageParts::column(*this, Space::large);
  QWidget* holder = column->parentWidget();

  empty_ = new QWidget(holder);
  empty_->setObjectName(QStringLiteral("no-plugins"));
  empty_->setMinimumHeight(260);
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setAlignment(Qt::AlignCenter);
  auto* emptyTitle = Kit::label(QStringLiteral("No Plugins Yet"), empty_);
  Kit::setTextFont(*emptyTitle, titleFont);
  emptyTitle->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(emptyTitle);
  emptyColumn->addWidget(
      Kit::label(toQt("Plugins let other apps add their own triggers and actions. Apps that support " +
                      std::string(AppInfo::name) + " appear here automatically the first time they run."),
                 {.text = Theme::TextStyle::body, .secondary = true, .wraps = true, .alignment = Qt::AlignCenter}, empty_));
  // The placeholder and the heading both stay in the column, and refresh() shows one or the other.
  // The Reload button sits in the heading, so it is hidden along with it.
  column->addWidget(empty_);

  heading_ = new QWidget(holder);
  auto* headingRow = Kit::row(heading_);
  auto* title = Kit::label(QStringLiteral("Plugins"), heading_);
  Kit::setTextFont(*title, titleFont);
  headingRow->addWidget(title);
  headingRow->addStretch(1);
  auto* reload = new QPushButton(QStringLiteral("Reload"), heading_);
  reload->setObjectName(QStringLiteral("reload-plugins"));
  reload->setToolTip(QStringLiteral("Re-read the Plugins folder"));
  connect(reload, &QPushButton::clicked, this, [this] { plugins_.reload(); });
  headingRow->addWidget(reload);
  column->addWidget(heading_);

  column->addWidget(new AuthoringCard(tools_, holder));
  cardList_->setSpacing(Space::large);
  column->addLayout(cardList_);

  auto* box = new SettingsPanel(SettingsPanel::Fill::wash, 0.08, holder);
  problemsBox_ = box;
  problemsBox_->setObjectName(QStringLiteral("plugin-problems"));
  problems_ = new QVBoxLayout(problemsBox_);
  problems_->setContentsMargins(Kit::margins(Space::loose));
  problems_->setSpacing(Space::small);
  auto* problemsTitle = new SymbolLabel("exclamationmark.triangle.fill", "Problems", Theme::TextStyle::body, problemsBox_);
  problemsTitle->set("exclamationmark.triangle.fill", "Problems", Theme::ThemeColor::orange);
  // The title has to remain the first item: refresh() clears the problem lines from index 1 on.
  problems_->addWidget(problemsTitle);
  column->addWidget(problemsBox_);

  auto* footer = new QWidget(holder);
  auto* footerColumn = new QVBoxLayout(footer);
  footerColumn->setContentsMargins(0, Space::medium, 0, 0);
  footerColumn->setSpacing(Space::close);
  auto* making = Kit::label(QStringLiteral("Making a plugin"), footer);
  Kit::setTextFont(*making, Theme::TextStyle::body, QFont::DemiBold);
  footerColumn->addWidget(making);
  footerColumn->addWidget(
      Kit::label(toQt(LinuxWording::pluginGuide), {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true}, footer));
  auto* showFolder = new QPushButton(QStringLiteral("Show Plugins Folder"), footer);
  showFolder->setObjectName(QStringLiteral("show-plugins-folder"));
  connect(showFolder, &QPushButton::clicked, this, [this] { showPluginsFolder(); });
  footerColumn->addWidget(showFolder, 0, Qt::AlignLeft);
  column->addWidget(footer);
  column->addStretch(1);

  connect(&plugins_, &PluginList::installedChanged, this, [this] { refresh(); });
  connect(&plugins_, &PluginList::problemsChanged, this, [this] { refresh(); });
  connect(&model_, &AppModel::macroListChanged, this, [this] {
    // Macros affect only how often a plugin is used, so the cards renew their summaries and the
    // list isn't matched again.
    for (auto& [id, card] : cards_) card->showUse();
  });
  refresh();
}

// Reuses the card of each plugin that is still installed, so it keeps its open state across a
// reload. Cards found again move from cards_ to kept, and what is left in cards_ belongs to
// plugins that are gone. With cards for a and b and plugins b and c installed, b's card is kept, c
// gets a new one and a's is deleted.
void PluginsPage::refresh() {
  const auto& plugins = plugins_.installed();
  empty_->setVisible(plugins.empty());
  heading_->setVisible(!plugins.empty());
  std::map<std::string, PluginCard*> kept;
  for (std::size_t index = 0; index < plugins.size(); ++index) {
    const PluginHost::Installed& plugin = plugins[index];
    PluginCard* card = nullptr;
    if (auto found = cards_.find(plugin.id()); found != cards_.end()) {
      card = found->second;
      cards_.erase(found);
    } else {
      const std::string id = plugin.id();
      // The id is captured by value, since the callback outlives this loop and the list's entries
      // may be replaced by then. It is looked up again when Remove is clicked.
      card = new PluginCard(model_, tools_, artwork_, [this, id] { confirmRemoval(id); }, widget());
    }
    // A new card has index -1 and is always inserted, while a card already in place isn't touched.
    // If a and b are laid out and only b is installed, b is found at 1 and moved to 0, which
    // leaves a behind it to be removed below.
    if (cardList_->indexOf(card) != static_cast<int>(index)) {
      cardList_->removeWidget(card);
      cardList_->insertWidget(static_cast<int>(index), card);
    }
    card->show(plugin);
    kept.emplace(plugin.id(), card);
  }
  for (auto& [id, gone] : cards_) {
    cardList_->removeWidget(gone);
    gone->deleteLater();
  }
  // Only after the leftover cards are dealt with, because this replaces the map that still lists
  // them.
  cards_ = std::move(kept);

  while (problems_->count() > 1) {
    // Taking an item moves the following ones up, so index 1 is always the next line. takeAt()
    // hands the item to the caller, and deleting it doesn't delete the widget it holds, so each is
    // disposed of separately.
    QLayoutItem* item = problems_->takeAt(1);
    item->widget()->deleteLater();
    delete item;
  }
  for (const std::string& problem : plugins_.problems()) {
    problems_->addWidget(Kit::label(
        toQt(problem), {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true, .selectable = true}, problemsBox_));
  }
  problemsBox_->setVisible(!plugins_.problems().empty());
}

// Asks before removing. Nothing happens if the plugin has meanwhile left the list.
void PluginsPage::confirmRemoval(const std::string& pluginID) {
  const auto& plugins = plugins_.installed();
  const auto plugin = std::find_if(plugins.begin(), plugins.end(),
                                   [&](const PluginHost::Installed& p) { return p.id() == pluginID; });
  if (plugin == plugins.end()) return;
  const std::string title = PluginTexts::removalTitle(plugin->manifest);
  auto* confirm = new Kit::MessageBox(this);
  confirm->setObjectName(QStringLiteral("confirm-plugin-removal"));
  confirm->setIcon(Kit::MessageBox::Warning);
  confirm->setWindowTitle(toQt(title));
  confirm->setText(toQt(title));
  confirm->setStandardButtons(Kit::MessageBox::Cancel);
  confirm->setInformativeText(toQt(PluginTexts::removalMessage(plugins_.macrosUsing(pluginID).size())));
  QPushButton* remove = confirm->addButton(QStringLiteral("Remove"), Kit::MessageBox::DestructiveRole);
  remove->setObjectName(QStringLiteral("remove-confirmed"));
  // The box is opened without waiting for the answer, so it outlives this method and deletes
  // itself when closed.
  confirm->setAttribute(Qt::WA_DeleteOnClose);
  confirm->setWindowModality(Qt::WindowModal);
  // The id is copied because the reference passed in may be gone by the time of the click. Only
  // the Remove button leads to a removal; Cancel just closes the box.
  connect(confirm, &Kit::MessageBox::buttonClicked, this, [this, remove, pluginID](QAbstractButton* clicked) {
    if (clicked == remove) plugins_.remove(pluginID);
  });
  confirm->open();
}

void PluginsPage::showPluginsFolder() {
  const std::filesystem::path folder = plugins_.folder();
  if (folder.empty()) return;
  // The file manager is opened from the callback, with the path handed to it, since the folder may
  // first have to be made.
  whenFolderMade(*model_.saver(), folder, [](const std::filesystem::path& made) { showInFileManager(made); });
}

}  // namespace brindlet
