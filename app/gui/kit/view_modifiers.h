#pragma once
// Two behaviours any view may take on: opening and closing by a click anywhere on it, and
// taking the keyboard focus when it appears (again 80 ms later, should a popup's own focus
// handling have moved it away meanwhile).
#include <functional>

class QWidget;

namespace brindlet {

// A single left click on `view` calls `toggle`; the whole view shows the pointing hand.
void opensOnClick(QWidget& view, std::function<void()> toggle);

// Each time `view` is shown it takes the focus, and once more 80 ms later.
void focusOnAppear(QWidget& view);

}  // namespace brindlet
