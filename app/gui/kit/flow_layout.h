#pragma once
// A layout that places its items in reading order and wraps to a new line when one does not
// fit; the same spacing between neighbours and between lines. Items keep their ideal size.
#include <QLayout>

#include <vector>

namespace brindlet {

class FlowLayout final : public QLayout {
 public:
  FlowLayout(QWidget* parent, int spacing);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

 private:
  int spacing_;
  std::vector<QLayoutItem*> items_;
};

}  // namespace brindlet
