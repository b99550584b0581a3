#pragma once
// Waits until no popup is open or waiting to be deleted: a click then reaches what it is aimed
// at, not a popup that has just closed (an add button opens no second picker while its first
// still lives).
#include <QApplication>
#include <QTest>

#include "support/posted_events.h"

namespace brindlet::testing {

[[nodiscard]] inline bool popupsGone() {
  return QTest::qWaitFor([] {
    runPostedEvents();
    return QApplication::activePopupWidget() == nullptr;
  });
}

}  // namespace brindlet::testing
