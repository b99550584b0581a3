#pragma once
// One list of steps (the macro's top level, or one branch of a flow step): a card per step in
// the order they run, then "Add Action". The add button is also where a dragged step goes to
// the end of this list.
#include <QWidget>

#include <optional>
#include <vector>

#include "base/uuid.h"
#include "gui/kit/keyed_column.h"
#include "model/step.h"

namespace brindlet {

class AddButton;
class EditorContext;
class StepCard;

class StepListView final : public QWidget {
 public:
  StepListView(EditorContext& context, std::optional<Uuid> parent, Branch branch, QWidget* parentWidget = nullptr);
  // Shows these steps: cards of steps it shows already are kept and moved.
  void refresh(const std::vector<Step>& steps);
  StepCard* card(const Uuid& id) const;
  AddButton* addButton() const { return add_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void added(const std::string& type);
  void entered();

  EditorContext& context_;
  std::optional<Uuid> parent_;
  Branch branch_;
  QVBoxLayout* column_;
  KeyedColumn<Uuid> cards_;
  AddButton* add_;
  std::optional<Uuid> last_;
};

}  // namespace brindlet
