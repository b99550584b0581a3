#pragma once
// One trigger of the macro: its card, its menu (If steps for its known values, Delete), and
// when open its settings form and the values it hands to the steps.
#include "gui/editor/item_card.h"

class QLabel;

namespace brindlet {

class DetailsSection;
class OutputsLine;
struct TriggerDefinition;

class TriggerCard final : public ItemCard {
 public:
  TriggerCard(EditorContext& context, const Uuid& id, QWidget* parent = nullptr);

 private:
  std::optional<CardFacts> facts() const override;
  std::optional<std::vector<ParamSpec>> formSpecs() const override;
  std::vector<VariableOption> variables() const override;
  void fillMenu(QMenu& menu) override;
  void makeRows(QWidget& content, QVBoxLayout& column) override;
  void refreshRows(bool hasForm) override;
  const TriggerDefinition* definition() const;

  QLabel* nothing_ = nullptr;
  DetailsSection* details_ = nullptr;
  OutputsLine* outputs_ = nullptr;
};

}  // namespace brindlet
