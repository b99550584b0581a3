#pragma once
// A word-wrapped, selectable label that shows at most a few lines at its width, counting the
// lines its text wraps onto as well as those it holds; what doesn't fit ends in "…" on the last.
#include <QLabel>

namespace brindlet::Kit {

class CappedLabel final : public QLabel {
  Q_OBJECT

 public:
  CappedLabel(int lines, QWidget* parent = nullptr);
  void setWholeText(const QString& text);
  const QString& wholeText() const { return whole_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void cap();

  int lines_;
  QString whole_;
};

// The text as at most `lines` lines of `width` in `font`.
QString cappedText(const QString& text, const QFont& font, int width, int lines);

}  // namespace brindlet::Kit
