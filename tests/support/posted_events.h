#pragma once
// Runs what the Qt thread has waiting - posted events, queued calls, deferred deletions, the
// layouts and repaints they ask for - and returns once nothing is left, without waiting for
// anything new. What a test looks at after a change the Qt thread carries out in later turns.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace brindlet::testing {

inline void runPostedEvents() {
  // A turn may post more (a layout asks for a repaint, a deletion announces itself): the turns
  // go on while one finds work, up to a bound for a chain that never ends.
  QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
  for (int turn = 0; turn < 50; ++turn) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (dispatcher == nullptr || !dispatcher->processEvents(QEventLoop::AllEvents)) break;
  }
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace brindlet::testing
