#pragma once
// What a trigger's and a condition's card share: the card shell with its menu, opened and
// closed through the editor's set of open cards; the content, made the first time the card
// opens, with the item's settings form on top and the card's own rows below it; and the form's
// settings read from and written to the item, found by id in the macro as it is then (a change
// whose item is gone changes nothing).
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "base/uuid.h"
#include "core/editor/card_facts.h"
#include "gui/editor/editor_context.h"

class QMenu;
class QVBoxLayout;

namespace brindlet {

class CardShell;

class ItemCard : public QWidget {
 public:
  // Shows the item as the editor's last refresh found it; a card whose header, settings and
  // inputs are as they were keeps what it shows (its form too).
  void refresh();

 protected:
  // Where a kind of item keeps its settings in the macro.
  struct Settings {
    const Value::Dict* (*find)(const Macro& macro, const Uuid& id);  // null when the item is gone
    void (*write)(Macro& macro, const Uuid& id, const Value::Dict& params);
  };

  ItemCard(EditorContext& context, const Uuid& id, Settings settings, const QString& name, QWidget* parent);

  // The card's header; nothing while the item is gone.
  virtual std::optional<CardFacts> facts() const = 0;
  // The settings the form shows; nothing: no form.
  virtual std::optional<std::vector<ParamSpec>> formSpecs() const = 0;
  // The values the form offers to refer to.
  virtual std::vector<VariableOption> variables() const = 0;
  virtual void fillMenu(QMenu& menu) = 0;
  // Adds the card's own rows below the form, once, when the card first opens.
  virtual void makeRows(QWidget& content, QVBoxLayout& column) = 0;
  // Brings those rows up to date; only called once they are made.
  virtual void refreshRows(bool hasForm) = 0;

  EditorContext& context_;
  const Uuid id_;

 private:
  void makeContent();
  ParamFormRequest formRequest(const std::vector<ParamSpec>& specs) const;

  // What the card last showed, cheap to compare: everything its header, form and rows read.
  struct Shown {
    std::uint64_t revision = 0;
    CardFacts facts;
    Value::Dict params;
    std::vector<VariableOption> variables;
    bool open = false;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  Settings settings_;
  QString name_;
  std::optional<Shown> shown_;
  CardShell* shell_;
  QWidget* content_ = nullptr;
  ParamForm* form_ = nullptr;
};

}  // namespace brindlet
