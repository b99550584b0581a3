#pragma once
// The one Qt application of the application's tests, made by the first test that needs an
// event loop, timers or queued calls.
#include <QCoreApplication>

namespace brindlet::testing {

inline void ensureCoreApplication() {
  static int argc = 1;
  static char name[] = "brindlet-app-tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
}

}  // namespace brindlet::testing
