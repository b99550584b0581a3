#pragma once
// One trigger of the macro: its card, its menu (If steps for its known values, Delete), and
// when open its settings form and the values it hands to the steps.
#include <QWidget>

#include "base/uuid.h"
#include "gui/editor/editor_seams.h"

class QLabel;
class QMenu;

namespace brindlet {

class CardShell;
class DetailsSection;
class EditorContext;
class OutputsLine;

class TriggerCard final : public QWidget {
 public:
  TriggerCard(EditorContext& context, const Uuid& id, QWidget* parent = nullptr);
  // Shows the trigger as the editor's last refresh found it.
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
  QLabel* nothing_ = nullptr;
  DetailsSection* details_ = nullptr;
  OutputsLine* outputs_ = nullptr;
};

}  // namespace brindlet
