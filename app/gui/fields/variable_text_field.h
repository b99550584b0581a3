#pragma once
// The text field of every setting whose value may hold references: the pill text view in a
// rounded box whose border shows the keyboard focus, with the variable menu beside it, which
// inserts the chosen value as a pill at the cursor. The bound raw text is the one source of
// truth: the person's edits go to it, and `refresh` shows it again only when it holds something
// else than the view (so typing never comes back to move the cursor).
#include <QString>
#include <QWidget>

#include <vector>

#include "core/binding.h"
#include "logic/scope.h"

class QPainter;

namespace brindlet {

class PillTextView;
class VariableMenu;

class VariableTextField final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    QString placeholder{};
    bool singleLine = false;
    bool monospaced = false;
    int minimumLines = 1;
  };

  VariableTextField(Binding<QString> text, const Options& options, QWidget* parent = nullptr);

  // Shows the bound text and the values it may refer to as they are now: the text is replaced
  // only when it differs from the view's; new values describe the pills again.
  void refresh(const std::vector<VariableOption>& variables);

  PillTextView* textView() const { return view_; }
  VariableMenu* menu() const { return menu_; }
  bool focused() const { return focused_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The box: its ground and its border, in this widget's coordinates.
  void paintBox(QPainter& painter) const;

  Binding<QString> text_;
  PillTextView* view_ = nullptr;
  VariableMenu* menu_ = nullptr;
  QWidget* box_ = nullptr;
  std::vector<VariableOption> variables_;
  bool focused_ = false;
};

}  // namespace brindlet
