#pragma once
// The one quit every end of the application goes through. Qt's quit (QCoreApplication::quit:
// the tray's Quit, a signal read, the session's end) first asks every window to close and gives
// up when one refuses, as an alert with two or more buttons does, having no button that stands
// for "no answer". So the quit is heard before Qt sees it: the steps' dialogs still open (an
// alert, a prompt) close as if answered with no button, the saves run, and the event loop is
// told to end, whatever window would refuse to close after that. The person's own sheets are
// left to close with their windows: a review answered "no" would decline the agent's offer. The
// saves run once, at the first of Qt's quit, the loop's end (aboutToQuit) and `now()`.
#include <QObject>

#include <functional>

class QDialog;
class QEvent;

namespace brindlet {

class OrderlyQuit final : public QObject {
 public:
  // `saves` end the runs under way and write what waits; they find every dialog closed.
  explicit OrderlyQuit(std::function<void()> saves);
  ~OrderlyQuit() override;

  // Marks a step's dialog, which the quit closes as if answered with no button.
  static void closesAtTheQuit(QDialog& dialog);

  // For an end Qt doesn't announce (the display's loss): the dialogs close and the saves run
  // now, unless they have run.
  void now();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> saves_;  // empty once they have run
};

}  // namespace brindlet
