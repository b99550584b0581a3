#pragma once
// The variables page's rows as a scrolling column that makes a row only for the globals in view
// (a few more above and below, so that the keyboard can move on), and keeps the one being
// edited while its global lasts: the page costs what it shows however many globals there are.
// Every row is as tall as the first; the rows follow the list model by name.
#include <QScrollArea>

#include <map>
#include <string>

namespace brindlet {

class GlobalRow;
class GlobalsModel;

class GlobalsColumn final : public QScrollArea {
 public:
  explicit GlobalsColumn(GlobalsModel& model, QWidget* parent = nullptr);

  // The global's row while it is made; nothing while it is out of view.
  GlobalRow* row(const std::string& name) const;
  int rowHeight() const { return rowHeight_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void changeRows(int first, int last);
  void fitContent();
  void place();
  GlobalRow* make(const std::string& name);

  GlobalsModel& model_;
  QWidget* content_;
  int rowHeight_;
  std::map<std::string, GlobalRow*> shown_;
};

}  // namespace brindlet
