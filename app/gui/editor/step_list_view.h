#pragma once
// One list of steps (the macro's top level, or one branch of a flow step): a card per step in
// the order they run, then "Add Action". The add button is also where a dragged step goes to
// the end of this list. A long list makes its cards from the top as they come within reach of
// what the editor shows (FillInReach); the steps below stand behind one blank of their
// estimated height, the height of the cards made so far once they are laid out.
#include <QWidget>

#include <optional>
#include <vector>

#include "base/uuid.h"
#include "gui/kit/keyed_column.h"
#include "model/step.h"

namespace brindlet {

class AddButton;
class EditorContext;
class FillInReach;
class StepCard;

class StepListView final : public QWidget {
 public:
  StepListView(EditorContext& context, std::optional<Uuid> parent, Branch branch, QWidget* parentWidget = nullptr);
  // Shows these steps: cards of steps it shows already are kept and moved.
  void refresh(const std::vector<Step>& steps);
  // The step's card; nothing while the step is not in the list or not yet within reach.
  StepCard* card(const Uuid& id) const;
  // Whether every step of the list has its card.
  bool isComplete() const { return made_ == ids_.size(); }
  AddButton* addButton() const { return add_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void added(const std::string& type);
  void entered();
  // Makes the cards of the next block of steps.
  void addBlock();
  // Puts the cards of the first `made_` steps in order and brings them up to date.
  void showCards(const std::vector<Step>& steps);
  // The blank's height for the steps without a card.
  void sizeRest();
  // The list's steps in the macro as the editor's last refresh found it.
  const std::vector<Step>* steps() const;

  EditorContext& context_;
  std::optional<Uuid> parent_;
  Branch branch_;
  QVBoxLayout* column_;
  KeyedColumn<Uuid> cards_;
  std::vector<Uuid> ids_;   // every step of the list, in order
  std::size_t made_ = 0;    // the first this many have their cards
  int perCard_;             // a card's height with the gap below it, measured once laid out
  QWidget* rest_;           // stands in for the steps without a card
  AddButton* add_;
  FillInReach* filling_;
  std::optional<Uuid> last_;
};

}  // namespace brindlet
