#pragma once
// Tab order for what is made or filled after its window is laid out. Qt puts a widget it makes
// last in its window's focus chain, wherever it stands on screen: a card's form made as the card
// opens would be reached after everything else in the window.
#include <vector>

class QWidget;

namespace brindlet::Kit {

// The view and those of its widgets Tab stops at, in the order their layouts place them (a
// grid's by row, then column), each widget's own before those it holds; the widgets no layout
// places follow their layout's, in the order they were made.
std::vector<QWidget*> tabStops(QWidget& view);

// Puts the view's stops right after `after`, in that order; the last of them, or `after` when the
// view has none.
QWidget* chainAfter(QWidget* after, QWidget& view);

// Puts the view's stops right after the last stop laid out before it: in its parent, else before
// its parent in the parent's parent, and so on up to its window.
void placeInTabOrder(QWidget& view);

}  // namespace brindlet::Kit
