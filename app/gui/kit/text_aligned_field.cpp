#include "gui/kit/text_aligned_field.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidgetItem>

namespace brindlet::Kit {

namespace {

// A line edit keeps this much room on each side inside its contents (a fixed amount in Qt).
constexpr int lineEditInnerMargin = 2;

class TextAlignedItem final : public QWidgetItem {
 public:
  explicit TextAlignedItem(QLineEdit* field) : QWidgetItem(field), field_(field) {}

  void setGeometry(const QRect& room) override {
    const int shift = textInset(*field_);
    QWidgetItem::setGeometry(room.translated(field_->isRightToLeft() ? shift : -shift, 0));
  }

 private:
  QLineEdit* field_;
};

}  // namespace

int textInset(const QLineEdit& field) {
  // The option a line edit draws its panel with.
  QStyleOptionFrame panel;
  panel.initFrom(&field);
  panel.rect = field.rect();
  panel.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &field) : 0;
  panel.midLineWidth = 0;
  panel.state |= QStyle::State_Sunken;
  const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &field);
  const QMargins margins = field.textMargins();
  return field.isRightToLeft() ? field.width() - 1 - contents.right() + margins.right() + lineEditInnerMargin
                               : contents.left() + margins.left() + lineEditInnerMargin;
}

void addTextAligned(QBoxLayout& layout, QLineEdit* field) { layout.addItem(new TextAlignedItem(field)); }

}  // namespace brindlet::Kit
