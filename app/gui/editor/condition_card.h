#pragma once
// One condition of the macro: its card (NOT while inverted), its menu (invert, Delete), and when
// open its settings form and the switch that inverts it.
#include <QWidget>

#include "base/uuid.h"
#include "gui/editor/editor_seams.h"

class QCheckBox;
class QMenu;

namespace brindlet {

class CardShell;
class EditorContext;

class ConditionCard final : public QWidget {
 public:
  ConditionCard(EditorContext& context, const Uuid& id, QWidget* parent = nullptr);
  void refresh();

 private:
  void fillMenu(QMenu& menu);
  void makeContent();
  ParamFormRequest formRequest(const std::vector<ParamSpec>& specs) const;

  EditorContext& context_;
  Uuid id_;
  CardShell* shell_;
  QWidget* content_ = nullptr;
  Hosted<ParamFormRequest> form_{};
  QCheckBox* invert_ = nullptr;
};

}  // namespace brindlet
