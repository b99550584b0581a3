#pragma once
// One coding agent's setup row: the state of its configuration file, set up / update / remove
// through the installer, and a test that sends a pretend report and waits for the application to
// hear it. The file is read when the row appears and after each change; nothing else re-reads
// it. Lives on the main thread; the file is read and changed on the application's saver's
// thread (`changed` says when the row's state has come back), the test's program runs on the
// tools' executor.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <string>

#include "core/settings/agent_row_texts.h"
#include "core/settings/agent_tools.h"

namespace brindlet {

class AppModel;

class AgentSetupRowModel final : public QObject {
  Q_OBJECT

 public:
  AgentSetupRowModel(AgentInstaller::Agent agent, AppModel& model, const AgentTools& tools, QObject* parent = nullptr);

  AgentInstaller::Agent agent() const { return agent_; }
  const AgentSetup::Status& status() const { return status_; }
  bool present() const { return present_; }
  const std::optional<std::string>& error() const { return error_; }
  bool testing() const { return testing_.has_value(); }
  const std::optional<std::string>& testResult() const { return testResult_; }

  AgentRowTexts::Label label() const { return AgentRowTexts::status(agent_, status_, present_); }
  std::vector<AgentRowTexts::Button> buttons() const { return AgentRowTexts::buttons(agent_, status_, present_); }
  std::string heard() const;
  // What the confirmation sheet shows will be added.
  std::string preview() const { return tools_.installer().preview(agent_); }

  // Each reads the file again, after changing it for install and remove; `changed` follows.
  void refresh();
  // The confirmation sheet's add button.
  void install();
  void remove();
  void test();

 Q_SIGNALS:
  void changed();

 private:
  void carryOut(void (*change)(const AgentInstaller&, AgentInstaller::Agent));
  void finishTest(std::string result);

  AgentInstaller::Agent agent_;
  AppModel& model_;
  AgentTools tools_;
  AgentSetup::Status status_ = AgentSetup::Status::notSetUp();
  bool present_ = true;
  std::optional<std::string> error_;
  std::optional<Timestamp> testing_;
  std::optional<std::string> testResult_;
  int checksLeft_ = 0;
  QTimer poll_;
};

}  // namespace brindlet
