#pragma once
// A one-line label that asks for no more width than an ellipsis: given less room than its text
// needs, it shows the text cut at a character and ending in "…", where a plain label would
// widen its window or be cut mid-word. Its text (what screen readers and tests read) stays whole.
#include <QLabel>

namespace brindlet::Kit {

class ElidedLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);
  QSize minimumSizeHint() const override;
  // The text as drawn at the label's width.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace brindlet::Kit
