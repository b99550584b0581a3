#include "core/settings/agent_setup_row_model.h"

#include <QCoreApplication>

#include <asio/co_spawn.hpp>
#include <filesystem>

#include "core/app_model.h"

namespace brindlet {

AgentSetupRowModel::AgentSetupRowModel(AgentInstaller::Agent agent, AppModel& model, const AgentTools& tools,
                                       QObject* parent)
    : QObject(parent), agent_(agent), model_(model), tools_(tools) {
  poll_.setInterval(AgentRowTexts::testPause);
  connect(&poll_, &QTimer::timeout, this, [this] {
    const auto& heard = model_.agents().activity().lastHeard;
    const auto found = heard.find(std::string(AgentInstaller::id(agent_)));
    const auto date = found == heard.end() ? std::nullopt : std::optional(found->second);
    if (AgentRowTexts::testArrived(date, *testing_)) return finishTest(std::string(AgentRowTexts::arrived));
    if (--checksLeft_ <= 0) finishTest(std::string(AgentRowTexts::nothingArrived));
  });
  connect(&model_.agents(), &Agents::activityChanged, this, &AgentSetupRowModel::changed);
  refresh();
}

std::string AgentSetupRowModel::heard() const {
  const auto& heard = model_.agents().activity().lastHeard;
  const auto found = heard.find(std::string(AgentInstaller::id(agent_)));
  return AgentRowTexts::heard(agent_, found == heard.end() ? std::nullopt : std::optional(found->second), model_.now());
}

void AgentSetupRowModel::refresh() {
  const AgentInstaller installer = tools_.installer();
  std::error_code ignored;
  present_ = std::filesystem::exists(installer.folder(agent_), ignored);
  status_ = installer.status(agent_);
  Q_EMIT changed();
}

void AgentSetupRowModel::install() {
  change([](const AgentInstaller& installer, AgentInstaller::Agent agent) { installer.install(agent); });
}

void AgentSetupRowModel::remove() {
  change([](const AgentInstaller& installer, AgentInstaller::Agent agent) { installer.remove(agent); });
}

// Whether it failed or not, the file is read again so that the row shows its real state.
void AgentSetupRowModel::change(void (*work)(const AgentInstaller&, AgentInstaller::Agent)) {
  try {
    work(tools_.installer(), agent_);
    error_.reset();
  } catch (const std::exception& failure) {
    error_ = failure.what();
  }
  refresh();
}

void AgentSetupRowModel::test() {
  if (testing_) return;
  testing_ = model_.now();
  testResult_.reset();
  checksLeft_ = AgentRowTexts::testChecks;
  Q_EMIT changed();
  QPointer<AgentSetupRowModel> self(this);
  auto failed = [self](std::string why) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self, why] { if (self && self->testing_) self->finishTest(why); },
        Qt::QueuedConnection);
  };
  // The installer and the runner live in the task, which may outlast the row.
  auto sending = [](AgentInstaller installer, AgentInstaller::Agent agent,
                    std::shared_ptr<ProcessRunner> runner) -> asio::awaitable<void> {
    co_await installer.sendTest(agent, *runner);
  }(tools_.installer(), agent_, tools_.runner);
  asio::co_spawn(tools_.work, std::move(sending), [failed](std::exception_ptr error) {
    if (!error) return;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& failure) {
      failed(failure.what());
    }
  });
  poll_.start();
}

void AgentSetupRowModel::finishTest(std::string result) {
  poll_.stop();
  testing_.reset();
  testResult_ = std::move(result);
  Q_EMIT changed();
}

}  // namespace brindlet
