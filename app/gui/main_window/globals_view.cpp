/*
 * The page shows either the list of globals or an explanation, above a bar that adds one. List and
 * bar share model_: add() hands it the two fields' text, and its rowsInserted and rowsRemoved
 * signals lead to refresh(), which picks the page and enables the button. Editing the name runs
 * refresh() as well, so the button follows the name key by key.
 */
#include "gui/main_window/globals_view.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <limits>

#include "core/main_window/globals_model.h"
#include "gui/kit/divider.h"
#include "gui/kit/empty_state.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/main_window/globals_column.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int nameFieldWidth = 180;

}  // namespace

// column_ is built from model_ and pages_, so the class must go on declaring those two before it:
// members are initialised in the order of their declaration.
GlobalsView::GlobalsView(AppModel& app, QWidget* parent)
    : QWidget(parent),
      model_(new GlobalsModel(app, this)),
      pages_(new QStackedWidget(this)),
      column_(new GlobalsColumn(*model_, pages_)),
      newName_(new QLineEdit(this)),
      newValue_(new QLineEdit(this)),
      add_(new QPushButton(QStringLiteral("Add"), this)) {
  setObjectName(QStringLiteral("variables"));
  setWindowTitle(QStringLiteral("Global Variables"));
  auto* layout = Kit::column(this, 0);
  auto* title = Kit::pageTitle(*this);
  title->setContentsMargins(Kit::margins(Space::roomy, Space::medium));
  layout->addWidget(title);

  auto* empty = new EmptyState(QStringLiteral("No Global Variables"), "globe",
                               QStringLiteral("Global variables are shared by all macros and remembered between runs. "
                                              "Use them as {{global.name}}, and change them with the \u201CSet Global "
                                              "Variable\u201D action."),
                               pages_);
  empty->setObjectName(QStringLiteral("empty"));
  // The order of these two calls gives the pages their numbers, 0 for the explanation and 1 for
  // the list, and refresh() relies on them.
  pages_->addWidget(empty);
  pages_->addWidget(column_);
  layout->addWidget(pages_, 1);

  auto* divider = new Kit::Divider(this);
  layout->addWidget(divider);

  auto* bar = new QHBoxLayout();
  bar->setContentsMargins(Kit::margins(Space::roomy));
  bar->setSpacing(Space::medium);
  newName_->setObjectName(QStringLiteral("newName"));
  newName_->setPlaceholderText(QStringLiteral("name"));
  newName_->setAccessibleName(QStringLiteral("name"));
  Kit::setTextFont(*newName_, Theme::TextStyle::body, QFont::Normal, true);
  newName_->setFixedWidth(nameFieldWidth);
  newValue_->setObjectName(QStringLiteral("newValue"));
  newValue_->setPlaceholderText(QStringLiteral("value"));
  newValue_->setAccessibleName(QStringLiteral("value"));
  // Names and values of any length are kept whole.
  newName_->setMaxLength(std::numeric_limits<int>::max());
  newValue_->setMaxLength(std::numeric_limits<int>::max());
  add_->setObjectName(QStringLiteral("add"));
  add_->setAccessibleName(add_->text());
  bar->addWidget(newName_);
  bar->addWidget(newValue_, 1);
  bar->addWidget(add_);
  layout->addLayout(bar);

  connect(newName_, &QLineEdit::textChanged, this, &GlobalsView::refresh);
  // Return comes here even while the button is disabled, so add() has to cope with a name the
  // model refuses.
  connect(newValue_, &QLineEdit::returnPressed, this, &GlobalsView::add);
  connect(add_, &QPushButton::clicked, this, &GlobalsView::add);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &GlobalsView::refresh);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &GlobalsView::refresh);
  // No signal has fired yet, so this call sets the first page and the button's first state.
  refresh();
}

void GlobalsView::add() {
  // A refused name leaves both fields as they were, ready to be corrected.
  if (!model_->add(newName_->text().toStdString(), newValue_->text().toStdString())) return;
  // Clearing a filled name emits textChanged, so refresh() asks about Add again for the empty
  // name.
  newName_->clear();
  newValue_->clear();
}

void GlobalsView::refresh() {
  // Removing the last global brings the explanation back, and adding the first one brings the
  // list.
  pages_->setCurrentIndex(model_->rowCount() == 0 ? 0 : 1);
  add_->setEnabled(model_->canAdd(newName_->text().toStdString()));
}

}  // namespace brindlet
