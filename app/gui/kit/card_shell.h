#pragma once
// The box every trigger, condition and step of the editor is drawn in: a header that names the
// item and sums up its settings, which opens to show the item's form. The caller owns whether
// it is open: the card asks through `toggled` and shows what `setExpanded` says.
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "core/application/topics/editor_state.h"
#include "gui/kit/card_face.h"
#include "gui/theme/colors.h"

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace brindlet {

class CardMainArea;
class Fade;
class HelpButton;

class CardShell final : public QWidget {
  Q_OBJECT
 public:
  explicit CardShell(QWidget* parent = nullptr);

  // Both compare before they change anything.
  void setFace(const CardFace& face);
  void setExpanded(bool expanded);
  bool expanded() const { return expanded_; }

  // The form shown while open; the card owns it from now on.
  void setContent(QWidget* content);
  // While open, puts the form's stops in Tab order right after the header's, before what follows
  // the card: the form and the settings it shows later are made after the cards were put in order.
  void placeFormInTabOrder();
  // Fills the card's menu (its menu button and its context menu) each time it opens.
  void setMenu(std::function<void(QMenu&)> fill);
  void setDragProvider(std::function<EditorState::DragItem()> provider);

 Q_SIGNALS:
  // The person asked to open (true) or close (false) the card.
  void toggled(bool expanded);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void toggle();
  void makeBody();
  void refresh();
  void fillIssues();
  // Sends the lift toward raised while hovered or open, at rest otherwise.
  void easeLift(int durationMs);
  // The menu button's and the drag handle's inks at the lift's level.
  void showLift();

  CardFace face_;
  bool expanded_ = false;
  // What the box itself is drawn from, as last drawn: a new summary or run line redraws the
  // header, not the box and everything in it.
  struct Frame {
    bool hasIssues;
    bool expanded;
    Theme::ThemeColor tint;
    bool isNext;
    bool operator==(const Frame&) const = default;
  };
  std::optional<Frame> frame_;
  // What the header's buttons and marks are drawn from, as last drawn: each drawn again asks the
  // card for a new layout, so a new summary leaves them be.
  struct Parts {
    bool expanded;
    std::optional<std::string> help;
    std::optional<RunStatus> runStatus;
    Theme::Appearance appearance;
    qreal ratio;
    bool operator==(const Parts&) const = default;
  };
  std::optional<Parts> parts_;
  bool hovered_ = false;
  // How far the card stands out: 0 at rest, 1 hovered or open (shadow, menu button, handle).
  Fade* lift_ = nullptr;
  std::function<void(QMenu&)> fillMenu_;
  CardMainArea* main_;
  HelpButton* help_;
  QLabel* status_;
  QToolButton* more_;
  QLabel* chevron_;
  QWidget* body_ = nullptr;
  QVBoxLayout* issues_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace brindlet
