#pragma once
// The part of a card's header that names the item: drag handle, badge, title line and second
// line, painted as one (the handle says "Drag to reorder" under the pointer). It takes the focus, opens and closes the card by click, Space or
// Return, starts drags, and is one button to assistive technology.
#include <QWidget>

#include <functional>
#include <optional>

#include "core/application/topics/editor_state.h"
#include "gui/kit/card_face.h"

namespace brindlet {

class CardMainArea final : public QWidget {
  Q_OBJECT

 public:
  explicit CardMainArea(QWidget* parent = nullptr);

  void show(const CardFace& face, bool expanded);
  // How far the card stands out (0 at rest, 1 hovered or open): the drag handle's ink follows it.
  void setLift(double lift);
  const CardFace& face() const { return face_; }
  bool expanded() const { return expanded_; }

  std::function<void()> toggle{};
  // Makes the drag's item; absent: a card with a drag id carries that id's text.
  std::function<EditorState::DragItem()> dragProvider{};

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool draggable() const { return dragProvider || face_.dragID.has_value(); }

  CardFace face_;
  bool expanded_ = false;
  double lift_ = 0;
  std::optional<QPoint> pressedAt_;
};

}  // namespace brindlet
