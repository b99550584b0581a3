/*
 * Turns an item's current state in the macro into a card and passes changes to its settings back.
 * refresh() gathers what the card would show into a snapshot, stops early when it matches the last
 * one, and otherwise updates the shell first, then the content, the form and the rows. Content and
 * form are made on demand and then kept. Opening or closing the shell only writes to the editor's
 * set of open cards; refresh() reads that set to expand the card.
 */
#include "gui/editor/item_card.h"

#include <QMenu>
#include <QVBoxLayout>

#include "gui/editor/editor_context.h"
#include "gui/kit/card_shell.h"
#include "gui/kit/layouts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

ItemCard::ItemCard(EditorContext& context, const Uuid& id, Settings settings, const QString& name, QWidget* parent)
    : QWidget(parent), context_(context), id_(id), settings_(settings), name_(name) {
  setObjectName(name + QStringLiteral("Card"));
  setProperty("itemID", QString::fromStdString(id.string()));
  auto* column = Kit::column(this);
  shell_ = new CardShell(this);
  column->addWidget(shell_);
  shell_->setMenu([this](QMenu& menu) { fillMenu(menu); });
  connect(shell_, &CardShell::toggled, this, [this](bool open) { context_.editor.expandedBinding(id_).set(open); });
}

void ItemCard::refresh() {
  std::optional<CardFacts> shown = facts();
  if (!shown) return;
  const bool open = context_.editor.expanded().contains(id_);
  const Value::Dict* params = settings_.find(context_.current(), id_);
  Shown now{.revision = context_.revision(), .facts = std::move(*shown), .params = params != nullptr ? *params : Value::Dict{},
            .variables = variables(), .open = open};
  // A picture follows settings read as it is drawn, so those cards always look again.
  const bool pictured = now.facts.picture.kind != ItemPicture::Source::Kind::none;
  if (!pictured && shown_ == now) return;
  shell_->setFace(context_.face(now.facts));
  // Stored before the form is made or refreshed, because formRequest() reads shown_->variables.
  shown_ = std::move(now);
  if (open && content_ == nullptr) makeContent();
  shell_->setExpanded(open);
  if (content_ == nullptr) return;
  const std::optional<std::vector<ParamSpec>> specs = formSpecs();
  // The specs may first appear after makeRows() has filled the column, so the form goes in at
  // index 0 to sit above the rows.
  if (specs && form_ == nullptr) {
    form_ = context_.paramForm(formRequest(*specs), content_);
    static_cast<QVBoxLayout*>(content_->layout())->insertWidget(0, form_);
  } else if (specs) {
    const ParamFormRequest request = formRequest(*specs);
    form_->refresh(request.variables, request.known);
  }
  // Without specs the form is hidden, not deleted; a later refresh with specs shows the same form
  // again.
  if (form_ != nullptr) form_->setVisible(specs.has_value());
  refreshRows(specs.has_value());
  shell_->placeFormInTabOrder();
}

ParamFormRequest ItemCard::formRequest(const std::vector<ParamSpec>& specs) const {
  const Uuid id = id_;
  const EditorContext* shared = &context_;
  const Settings settings = settings_;
  // Both closures copy the id and the settings functions and point at the context, not at this
  // card, so the context must outlive the form.
  return {.specs = specs,
          .params = Binding<Value::Dict>(
              [shared, id, settings] {
                const Value::Dict* now = settings.find(shared->current(), id);
                return now != nullptr ? *now : Value::Dict{};
              },
              [shared, id, settings](const Value::Dict& params) {
                shared->edit([&](Macro& m) { settings.write(m, id, params); });
              }),
          .variables = shown_->variables,
          .known = {}};
}

void ItemCard::makeContent() {
  content_ = new QWidget();
  content_->setObjectName(name_ + QStringLiteral("Content"));
  auto* column = Kit::column(content_, Space::regular);
  makeRows(*content_, *column);
  shell_->setContent(content_);
}

}  // namespace brindlet
