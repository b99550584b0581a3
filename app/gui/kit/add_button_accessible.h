#pragma once
// How an add button's item picker meets assistive technology. Qt leaves popups out of the
// application's windows there, so the button holds its open popup as its one child, and the
// popup names the button as its parent: a screen reader reaches the picker's search field and
// its list of results from the window, and the popup is a panel named after the button.
namespace brindlet {

// Called by the add button's constructor: every add button and its popup are described so.
void describeAddButtons();

}  // namespace brindlet
