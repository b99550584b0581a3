#pragma once
// The slim banner shown while the macro is stepped through: which step the run waits before,
// and "Next Step" (Return), "Run the Rest" and "Stop".
#include <QFrame>

#include <optional>

#include "base/uuid.h"

class QLabel;
class QPushButton;

namespace brindlet {

class EditorContext;

class SteppingBar final : public QFrame {
 public:
  explicit SteppingBar(EditorContext& context, QWidget* parent = nullptr);
  void refresh(const std::optional<Uuid>& pausedBefore);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  EditorContext& context_;
  QLabel* text_;
  QPushButton* next_;
  QPushButton* finish_;
  QPushButton* stop_;
};

}  // namespace brindlet
