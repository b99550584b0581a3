/*
 * Puts the search field, the New Macro button, the list and the status bar in one column, and
 * keeps the list's highlighted row equal to the editor state's selection. That selection is the
 * one source of truth: takeSelection() writes a picked row to it, and showSelection() writes it
 * back to the list whenever it, the query or the rows change. showingSelection_ separates the two
 * directions, so that a row highlighted by code isn't taken for a user's pick. The row menu and
 * the Delete key share confirmDelete().
 */
#include "gui/main_window/sidebar_view.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/application/app_model.h"
#include "core/main_window/sidebar_model.h"
#include "gui/kit/layouts.h"
#include "gui/kit/open_menus_accessible.h"
#include "gui/kit/palette_follower.h"
#include "gui/main_window/macro_row_menu.h"
#include "gui/main_window/sidebar_list.h"
#include "gui/main_window/sidebar_prompts.h"
#include "gui/main_window/sidebar_status_bar.h"
#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

SidebarView::SidebarView(AppModel& model, std::function<void(const std::string& tab)> openSettings,
                         std::optional<std::string> readyUpdate, QWidget* parent)
    : QWidget(parent),
      model_(model),
      editor_(model.editor()),
      listModel_(new SidebarModel(model, this)),
      search_(new QLineEdit(this)),
      newMacro_(new QToolButton(this)),
      list_(new SidebarList(*listModel_, this)) {
  setObjectName(QStringLiteral("sidebar"));
  auto* column = Kit::column(this, 0);

  auto* top = new QHBoxLayout();
  top->setContentsMargins(Space::medium, Space::medium, Space::medium, Space::close);
  search_->setObjectName(QStringLiteral("sidebar-search"));
  search_->setPlaceholderText(QStringLiteral("Search macros"));
  search_->setAccessibleName(QStringLiteral("Search macros"));
  search_->setClearButtonEnabled(true);
  // Ctrl+F from anywhere in the window goes to the search, its text chosen to type over.
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
    search_->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, the first key typed replaces it, so a second search needs no
    // clearing.
    search_->selectAll();
  });
  top->addWidget(search_, 1);
  newMacro_->setObjectName(QStringLiteral("sidebar-new-macro"));
  newMacro_->setAutoRaise(true);
  newMacro_->setAccessibleName(QStringLiteral("New Macro"));
  newMacro_->setToolTip(QStringLiteral("New macro (Ctrl+N)"));
  connect(newMacro_, &QToolButton::clicked, this, [this] { editor_.setShowNewMacro(true); });
  top->addWidget(newMacro_);
  column->addLayout(top);
  column->addWidget(list_, 1);
  column->addWidget(new SidebarStatusBar(model, std::move(openSettings), std::move(readyUpdate), this));
  // Tab goes from the search field to the rows it narrows, as in a file manager, and then on to
  // the New Macro button.
  setTabOrder(search_, list_);
  setTabOrder(list_, newMacro_);

  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The query goes in first: it decides which rows exist, and showSelection() must look up the
    // selected item among the rows that are left.
    listModel_->setQuery(text.toStdString());
    showSelection();
  });
  connect(list_, &SidebarList::picked, this, &SidebarView::takeSelection);
  connect(&editor_, &EditorState::selectionChanged, this, [this] { showSelection(); });
  // A macro moved into another folder is another row: its selection follows it. When a selected
  // row goes, Qt selects a neighbour in the list; the list shows the object's selection again.
  connect(listModel_, &QAbstractItemModel::rowsInserted, this, [this] { showSelection(); });
  connect(listModel_, &QAbstractItemModel::rowsRemoved, this, [this] { showSelection(); });
  connect(list_, &QWidget::customContextMenuRequested, this, &SidebarView::openRowMenu);
  Kit::holdOpenMenus(*this);  // a row's menu, while open
  connect(list_, &SidebarList::deleteRequested, this, &SidebarView::deleteSelected);
  // The editor may already hold a selection before this view exists, and no signal would announce
  // it, so it is shown once by hand.
  showSelection();
  Kit::PaletteFollower::follow(*this, QStringLiteral("symbols"), [this] { drawSymbols(); });
}

void SidebarView::drawSymbols() {
  const QColor ink = Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(*this));
  newMacro_->setIcon(QIcon(Theme::symbol("plus", ink, 16, 2.0)));
}

void SidebarView::showSelection() {
  const auto& selection = editor_.selection();
  // The index is invalid both when nothing is selected and when the model has no row for the
  // selected item; the two cases are handled alike below.
  const QModelIndex row = selection ? listModel_->indexOf(*selection) : QModelIndex{};
  // Stops when the list already agrees, which avoids needless scrolling. Being current isn't
  // enough for a valid row: it must be selected as well, since Qt keeps the two apart.
  if (row == list_->currentIndex() && (!row.isValid() || list_->selectionModel()->isSelected(row))) return;
  // Changing the selection model emits its signals at once, within these calls, so the flag has to
  // be up before them and down only after.
  showingSelection_ = true;
  if (row.isValid()) {
    list_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(row);
  } else {
    // Only the list's highlight goes. The editor keeps its selection, so a macro whose row comes
    // back is highlighted again by the next call.
    list_->selectionModel()->clearSelection();
  }
  showingSelection_ = false;
}

void SidebarView::takeSelection(const QModelIndex& row) {
  if (showingSelection_) return;
  // A row for which the model gives no item leaves the editor's selection as it was.
  if (auto item = listModel_->item(row)) editor_.setSelection(item);
}

void SidebarView::openRowMenu(QPoint position) {
  // The position is in the viewport's coordinates, which is what indexAt() expects; a point off
  // the rows, or on a row without a macro, opens no menu.
  const Macro* macro = listModel_->macro(list_->indexAt(position));
  if (macro == nullptr) return;
  QMenu* menu = macroRowMenu(model_, *macro, model_.now(),
                             {.confirmDelete = [this](const Macro& m) { confirmDelete(m); },
                              .nameNewFolder = [this](const Uuid& id) { nameNewFolder(id); }},
                             this);
  // Mapped through the viewport, not the list, whose frame would shift the menu. popup() returns
  // while the menu is still open, so its actions run later through the callbacks given above.
  menu->popup(list_->viewport()->mapToGlobal(position));
}

void SidebarView::deleteSelected() {
  const auto& selection = editor_.selection();
  if (!selection || selection->kind != SidebarItem::Kind::macro) return;
  // The selection holds only an ID, so the macro is looked up in the current list; if it is no
  // longer there, nothing is asked.
  for (const Macro& macro : model_.macros()) {
    if (macro.id == selection->macro) return confirmDelete(macro);
  }
}

// The namespace is spelled out because this member hides the free function of the same name. The
// dialog gets the whole window as its parent, not just the sidebar.
void SidebarView::confirmDelete(const Macro& macro) { brindlet::confirmDelete(model_, macro, window()); }

void SidebarView::nameNewFolder(const Uuid& macroID) { (new NewFolderPrompt(model_, macroID, window()))->open(); }

}  // namespace brindlet
