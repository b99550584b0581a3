#pragma once
// A choice of one option among a few: segments side by side, or radio buttons one under another.
// It acts on which button is checked, whatever checked it (a click, the keyboard, or assistive
// technology's Toggle action, which clicks nothing), and each button carries the choice's label
// as its accessible description, so a screen reader says what is being chosen.
#include <QWidget>

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;

namespace brindlet {

class SegmentedChoice final : public QWidget {
  Q_OBJECT

 public:
  enum class Look { segments, radios };

  // `label`: what is chosen ("Kind"), the accessible name of the whole choice.
  SegmentedChoice(Look look, const QString& label, QWidget* parent = nullptr);

  // Adds the next option's button with its id, its text and its object name.
  QAbstractButton* add(int id, const QString& text, const QString& objectName = {});
  // Checks the option with that id without telling `onChosen`.
  void setChosen(int id);
  // The checked option's id; -1 when none is.
  int chosen() const;

  // Told the option's id each time another option becomes checked, except by setChosen().
  std::function<void(int id)> onChosen{};

 private:
  Look look_;
  QButtonGroup* group_ = nullptr;
  QBoxLayout* buttons_ = nullptr;
  bool quiet_ = false;
};

}  // namespace brindlet
