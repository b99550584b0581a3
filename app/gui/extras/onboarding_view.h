#pragma once
// The first-run guide: four pages (welcome, what the first macro does, when it happens, the
// finished macro with its name and "Try It Now") over the guide's state, with "Skip the Guide"
// or "Back" on the left of the footer, the page dots in the middle and the default button on
// the right. It can't be dismissed otherwise, so its window asks the window manager for no close
// button; it closes when the application object's showOnboarding turns false (a close the window
// manager sends anyway, Alt+F4 or Escape, leaves it open).
#include <QDialog>

#include <functional>
#include <string>

#include "core/binding.h"
#include "core/extras/onboarding_guide.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace brindlet {

class ChoiceRow;

// The fields the guide borrows from the parameter fields, handed in by whoever opens it; each
// left empty shows a plain text field (the shortcut: nothing to record with).
struct OnboardingFields {
  std::function<QWidget*(Binding<Value> shortcut, QWidget* parent)> hotkey{};
  std::function<QWidget*(Binding<std::string> time, QWidget* parent)> time{};
  std::function<QWidget*(Binding<std::string> app, QWidget* parent)> app{};
  // An app's display name from its id; the id itself when left empty.
  std::function<std::string(const std::string& id)> appName{};
};

class OnboardingView final : public QDialog {
  Q_OBJECT

 public:
  OnboardingView(OnboardingGuide& guide, OnboardingFields fields, QWidget* parent = nullptr);
  // The guide (often the view's own child) hears nothing of the view once it goes: giving the
  // tried-out shortcut back as it dies changes what the desktop refuses, and tells of it.
  ~OnboardingView() override;

  // Its width as designed beside a 13-pixel body; it grows and shrinks with the desktop's font.
  static constexpr int designWidth = 600;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* welcomePage();
  QWidget* actionPage();
  QWidget* startPage();
  QWidget* finishedPage();
  QWidget* shortcutHeld(QWidget* field, QWidget* page);
  QWidget* textField(const QString& placeholder, std::function<std::string(const OnboardingDraft&)> read,
                     std::function<void(OnboardingDraft&, const std::string&)> write);
  QWidget* field(const std::function<QWidget*(Binding<std::string>, QWidget*)>& make, const QString& placeholder,
                 std::string OnboardingDraft::*member);
  void refresh();
  // The size its pages ask for at its width, within the screen; they scroll beyond it.
  void fitContent();
  void focusOnArrival(int page);
  void drawDots();

  OnboardingGuide& guide_;
  OnboardingFields fields_;
  QStackedWidget* pages_ = nullptr;
  QWidget* footer_ = nullptr;
  bool fitting_ = false;
  QPushButton* left_ = nullptr;
  QPushButton* right_ = nullptr;
  QList<QLabel*> dots_;
  int shownPage_ = -1;
  std::vector<std::pair<ChoiceRow*, OnboardingDraft::Action>> actionRows_;
  std::vector<std::pair<ChoiceRow*, OnboardingDraft::Start>> startRows_;
  QWidget* heldShortcut_ = nullptr;  // what the shortcut page says of a shortcut held elsewhere
  QLineEdit* name_ = nullptr;
  QLabel* sentence_ = nullptr;
  QLabel* resultMark_ = nullptr;  // ✓ or ✗ before the run's outcome
  QLabel* result_ = nullptr;
};

}  // namespace brindlet
