#pragma once
// The first region of the macro editor: a card in the macro's colour with its badge (which opens
// the style picker), its name (edited in place, as wide as its text where there is room, else
// shortened with an ellipsis), how its last run went, Run / Stop and the other ways to run it,
// and its two switches, which go on a line of their own under the name when the header is too
// narrow for them beside it.
#include <QFrame>

#include <functional>
#include <vector>

#include "core/editor/editor_texts.h"
#include "core/theme/theme_rules.h"

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace brindlet {

class EditorContext;
class MacroStylePicker;

class EditorHeader final : public QFrame {
 public:
  // `showTestValues` opens the test values sheet.
  EditorHeader(EditorContext& context, std::function<void()> showTestValues, QWidget* parent = nullptr);
  void refresh();
  // Runs the macro unless it is running (the Run button's shortcut).
  void runIfIdle();
  QLineEdit* nameField() const { return name_; }
  // Gives the name field the focus with the whole name selected, so what is typed replaces it
  // (the pencil, and a macro made from blank).
  void startRenaming();
  QWidget* stylePopup() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fillRunMenu(QMenu& menu);
  // The lines under the name, told again as the clock moves on ("Succeeded 2 minutes ago").
  void showRunLines();
  void showLines(const std::vector<EditorTexts::RunLine>& lines);
  void openStylePicker();
  int nameWidth() const;
  int besideWidth() const;
  int underWidth() const;
  void placeControls();
  // The name's box and the pencil as hovering and the focus have them.
  void showNameState();

  EditorContext& context_;
  std::function<void()> showTestValues_;
  Theme::ThemeColor tint_ = Theme::ThemeColor::gray;
  std::string badgeSymbol_;
  QGridLayout* grid_;
  QVBoxLayout* column_;
  QWidget* controls_;
  bool controlsBeside_ = true;
  QToolButton* badge_;
  QLineEdit* name_;
  QToolButton* pencil_;
  QVBoxLayout* lines_;
  std::vector<EditorTexts::RunLine> shownLines_;
  QPushButton* run_;
  QToolButton* more_;
  QPushButton* stop_;
  QToolButton* menuBar_;
  QCheckBox* enabled_;
  QWidget* popup_ = nullptr;
  bool nameHovering_ = false;
  MacroStylePicker* picker_ = nullptr;
};

}  // namespace brindlet
