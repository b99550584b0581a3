#pragma once
// Only the person's deliberate act changes a setting: a field that the wheel would change (a
// choice picker, a spin box or time field, a slider) takes the wheel only while it has the
// keyboard focus, and the wheel never gives it the focus. Over any other field the wheel goes on
// to the page around it, which scrolls. Set for the whole application, once, before its windows
// are made.
class QApplication;

namespace brindlet::Kit {

void wheelNeedsFocus(QApplication& application);

}  // namespace brindlet::Kit
