#pragma once
// The sidebar's live moves, eased: while a macro is dragged and the list rearranges, the macro
// rows a move shifted are drawn sliding from where they were to their new places (the delegate
// draws each row off its place by what is left of its slide); with motion reduced, or the list
// hidden, they are there at once.
#include <QObject>

#include <functional>
#include <map>

#include "base/uuid.h"

class QVariantAnimation;

namespace brindlet {

class SidebarList;
class SidebarModel;
class SidebarRowDelegate;

class SidebarRowSlides final : public QObject {
 public:
  SidebarRowSlides(SidebarList& list, const SidebarModel& model, SidebarRowDelegate& delegate);

  // Makes `move` and slides the macro rows it shifted, those still sliding from where they are.
  void move(const std::function<void()>& move);

 private:
  // Each macro row's top in the list, by its macro.
  std::map<Uuid, int> places() const;
  // Draws every sliding row with `left` (1 to 0) of its shift.
  void show(double left);

  SidebarList& list_;
  const SidebarModel& model_;
  SidebarRowDelegate& delegate_;
  QVariantAnimation* slide_;  // named "liveMove"
  std::map<Uuid, int> shifts_;  // how far off its place each sliding row starts
};

}  // namespace brindlet
