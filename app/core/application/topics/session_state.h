#pragma once
// The running session's flags the windows show: whether the macros are paused, the problems
// met while loading and saving, whether what start-up finds has been gathered among them, and
// whether the first-run guide is due. Every property has its own change signal.
//
// It lives on the main thread, beside the application object that owns it; pausing goes to the
// engine.
#include <QObject>

#include <asio/any_io_executor.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "run/engine.h"

namespace brindlet {

class SessionState final : public QObject {
  Q_OBJECT

 public:
  SessionState(asio::any_io_executor mainThread, std::shared_ptr<Engine> engine, QObject* parent = nullptr);

  bool isPaused() const { return isPaused_; }
  // Every assignment reaches the engine, also one that changes nothing.
  void setPaused(bool paused);
  const std::vector<std::string>& loadErrors() const { return loadErrors_; }
  void addLoadError(std::string text);
  // The same for a problem that is news each time it is told, though its text may have been told
  // before: a store's file that fails to save again after a save of it worked. problemRenewed
  // comes first.
  void addRenewedLoadError(std::string text);
  // A pass's problems, after those shown or in their place; those `renewed` are news though
  // told before (problemRenewed comes first for each).
  void addLoadErrors(std::vector<std::string> texts, bool replacingShown, const std::set<std::string>& renewed = {});
  // The person has read the problems: the list is emptied.
  void dismissLoadErrors();
  // Whether the problems start-up finds (the files read, the shortcuts registered, what the
  // monitors were first asked to watch) are among the load errors by now; false until then.
  bool startUpGathered() const { return startUpGathered_; }
  void setStartUpGathered();
  bool showOnboarding() const { return showOnboarding_; }
  void setShowOnboarding(bool shown);

 Q_SIGNALS:
  void isPausedChanged();
  void loadErrorsChanged();
  // The text is told anew: what passes the problems on once each passes it on again.
  void problemRenewed(const std::string& text);
  void startUpGatheredChanged();
  void showOnboardingChanged();

 private:
  asio::any_io_executor main_;
  std::shared_ptr<Engine> engine_;
  bool isPaused_ = false;
  std::vector<std::string> loadErrors_;
  bool startUpGathered_ = false;
  bool showOnboarding_ = true;
};

}  // namespace brindlet
