#pragma once
// A window-modal dialog that takes the keyboard from the window it blocks: as it shows, when
// that window is the active one, and whenever that window becomes active again while the dialog
// is shown. Some window managers (XFCE's) leave the blocked window active when a dialog maps over
// it, or make it active again, and every key typed then goes nowhere. Set once, before the dialog
// opens; it follows the dialog to another window it is opened over.
class QDialog;

namespace brindlet::Kit {

void takeKeyboardFromBlockedWindow(QDialog& dialog);

}  // namespace brindlet::Kit
