#pragma once
// The review of a macro offered by a file or an agent: what it is and who offers it, what would
// change, its outline with risks marked, and the two answers. Accepting waits until every step
// that runs code has been ticked as read. A window-modal dialog: the main window opens it with
// `open()` and closes it once the offer is decided.
#include <QDialog>

#include <functional>
#include <set>

#include "core/main_window/review_content.h"

class QLabel;
class QPushButton;

namespace brindlet {

class AppModel;

class ReviewSheet final : public QDialog {
  Q_OBJECT

 public:
  // `decide` gets the answer; the sheet stays open until its owner closes it.
  ReviewSheet(Review::Content content, std::function<void(bool accept)> decide, QWidget* parent = nullptr);

  // The review of the application object's offer under review, over `window`, naming apps by
  // `appName`: its answers go to Offers::decide and its count follows the offers waiting. The
  // main window opens it and closes it once that offer is no longer under review. Nothing when
  // no offer waits.
  static ReviewSheet* makeFor(AppModel& app, QWidget* window, Summary::AppName appName);

  // The header's count of offers waiting, this one among them.
  void setWaiting(std::size_t waiting);

  // Escape is the declining button.
  void reject() override;

 protected:
  // The person closing the sheet declines, as Escape does; a close the program asks for (the
  // application quitting, the window's owner taking the sheet down) leaves the offer undecided,
  // to be reviewed again.
  void closeEvent(QCloseEvent* event) override;

 private:
  void ticked(const Uuid& step, bool isTicked);
  void refreshTicks();

  Review::Content content_;
  std::function<void(bool)> decide_;
  std::set<Uuid> read_;
  QLabel* from_ = nullptr;
  QLabel* reminder_ = nullptr;
  QPushButton* accept_ = nullptr;
};

}  // namespace brindlet
