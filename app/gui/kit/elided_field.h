#pragma once
// A one-line text field that gives way: it is as wide as its text (or its placeholder) where
// there is room, and narrower where there isn't. Without the focus, a text wider than the field
// is drawn cut at a character and ending in "…", with the whole text as its tooltip; with the
// focus it is edited as any field is. The text itself always stays whole.
#include <QLineEdit>

namespace brindlet::Kit {

class ElidedField final : public QLineEdit {
 public:
  // `tip` is the tooltip while the whole text shows.
  explicit ElidedField(const QString& tip, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // True while the text is drawn shortened.
  bool elided() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int wholeWidth() const;
  QRect textRoom() const;
  void showTip();

  QString tip_;
};

}  // namespace brindlet::Kit
