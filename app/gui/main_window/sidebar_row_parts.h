#pragma once
// The parts of the sidebar's rows that the keyboard and assistive technology reach on their own:
// each timer's stop button ("Stop the timer Tea", in the focus chain right after the list) and
// the labels of a pinned macro's pin ("Pinned") and a snoozed macro's moon ("Snoozed"). The
// list paints every row; these stand over what it paints, as children of the list's parent,
// since to assistive technology a list's rows have no children. They follow the rows as they
// come, go, move and scroll.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>
#include <string>

class QWidget;

namespace brindlet {

class SidebarList;
class SidebarModel;

class SidebarRowParts final : public QObject {
 public:
  SidebarRowParts(SidebarList& list, SidebarModel& model);

  // Places the parts again once the events now waiting have been handled.
  void placeSoon() { placing_.start(); }

 private:
  void place();
  // The part named `key`, made by `make` when there is none yet.
  template <class Make>
  QWidget& part(std::map<std::string, QPointer<QWidget>>& parts, const std::string& key, Make make);

  SidebarList& list_;
  SidebarModel& model_;
  QTimer placing_;
  std::map<std::string, QPointer<QWidget>> parts_;  // by what each part stands for
};

}  // namespace brindlet
