#pragma once
// A text cursor blinks only while a window of the application is active: a field that keeps the
// focus in a window nobody types in would otherwise wake the application twice a second. The
// flash time the application started with comes back when one of its windows is active again.
// Set for the whole application, once.
class QGuiApplication;

namespace brindlet::Kit {

void blinkOnlyWhenActive(QGuiApplication& application);

}  // namespace brindlet::Kit
