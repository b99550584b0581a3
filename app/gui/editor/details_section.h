#pragma once
// The disclosure under a trigger's or step's settings ("Details for the steps", "Details for
// later steps"): open or closed on every card at once, as the person last left it.
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace brindlet {

class MacroQuestions;

class DetailsSection final : public QWidget {
 public:
  DetailsSection(MacroQuestions& questions, const QString& title, QWidget* parent = nullptr);
  // Where the section's content goes.
  QVBoxLayout* content() const { return content_; }
  void refresh();

 private:
  MacroQuestions& questions_;
  QString title_;
  QLabel* toggle_;
  QWidget* body_;
  QVBoxLayout* content_;
};

}  // namespace brindlet
