#pragma once
// The Send Feedback sheet: the kind, the note with the kind's prompt while it is empty, an
// optional reply address, what travels with it, and Send; then a thank-you page. Problems with
// the note, and how a send went, show in red under the form.
#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "core/extras/feedback.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace brindlet {

class SegmentedChoice;

class FeedbackView final : public QDialog {
  Q_OBJECT

 public:
  struct Setup {
    std::optional<std::string> endpoint;
    std::optional<std::string> supportEmail;
    std::string appDescription;
    std::string systemDescription;
    // Sends the draft to the endpoint and calls back on this thread with the outcome.
    std::function<void(FeedbackDraft, std::string endpoint, std::function<void(FeedbackResult)> done)> send;
  };

  explicit FeedbackView(Setup setup, QWidget* parent = nullptr);

  static constexpr int width = 520;

 private:
  void send();
  void sendingChanged(bool sending);
  void showError(const std::string& sentence);
  void showThanks();
  FeedbackDraft draft() const;

  Setup setup_;
  QStackedWidget* pages_ = nullptr;
  SegmentedChoice* kinds_ = nullptr;
  QPlainTextEdit* message_ = nullptr;
  QLineEdit* email_ = nullptr;
  QLabel* error_ = nullptr;
  QLabel* spinner_ = nullptr;
  QPushButton* send_ = nullptr;
  QLabel* thanks_ = nullptr;
};

}  // namespace brindlet
