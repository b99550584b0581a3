#pragma once
// One condition of the macro: its card (NOT while inverted), its menu (invert, Delete), and when
// open its settings form and the switch that inverts it.
#include "gui/editor/item_card.h"

class QCheckBox;

namespace brindlet {

class ConditionCard final : public ItemCard {
 public:
  ConditionCard(EditorContext& context, const Uuid& id, QWidget* parent = nullptr);

 private:
  std::optional<CardFacts> facts() const override;
  std::optional<std::vector<ParamSpec>> formSpecs() const override;
  std::vector<VariableOption> variables() const override;
  void fillMenu(QMenu& menu) override;
  void makeRows(QWidget& content, QVBoxLayout& column) override;
  void refreshRows(bool hasForm) override;

  QCheckBox* invert_ = nullptr;
};

}  // namespace brindlet
