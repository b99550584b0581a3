/*
 * Keeps one agent's setup row up to date and carries out its buttons. Reading or changing the
 * agent's file runs as a job on the saver, and the result is queued back to the application's
 * thread, where the row's fields are set and changed is emitted. A test runs apart from that: it
 * sends a pretend report and polls the activity until the report shows up, sending fails or the
 * checks run out. Both kinds of work may outlast the row, so they hold a QPointer to it.
 */
#include "core/settings/agent_setup_row_model.h"

#include <QCoreApplication>

#include <asio/co_spawn.hpp>
#include <filesystem>

#include "core/application/app_model.h"

namespace brindlet {

AgentSetupRowModel::AgentSetupRowModel(AgentInstaller::Agent agent, AppModel& model, const AgentTools& tools,
                                       QObject* parent)
    : QObject(parent), agent_(agent), model_(model), tools_(tools) {
  poll_.setInterval(AgentRowTexts::testPause);
  // Ticks come only between test and finishTest, so testing_ holds a start time here. Arrival is
  // looked at before the count goes down, so a report seen on the last tick still wins. With 30
  // checks 100 ms apart, the test gives up after about 3 seconds.
  connect(&poll_, &QTimer::timeout, this, [this] {
    const auto& heard = model_.agents().activity().lastHeard;
    const auto found = heard.find(std::string(AgentInstaller::id(agent_)));
    const auto date = found == heard.end() ? std::nullopt : std::optional(found->second);
    if (AgentRowTexts::testArrived(date, *testing_)) return finishTest(std::string(AgentRowTexts::arrived));
    if (--checksLeft_ <= 0) finishTest(std::string(AgentRowTexts::nothingArrived));
  });
  connect(&model_.agents(), &Agents::activityChanged, this, &AgentSetupRowModel::changed);
  // The first reading arrives later through the event loop; until then the row has its initial
  // values.
  refresh();
}

std::string AgentSetupRowModel::heard() const {
  const auto& heard = model_.agents().activity().lastHeard;
  const auto found = heard.find(std::string(AgentInstaller::id(agent_)));
  return AgentRowTexts::heard(agent_, found == heard.end() ? std::nullopt : std::optional(found->second), model_.now());
}

// Passing no change makes this a plain reading of the file.
void AgentSetupRowModel::refresh() { carryOut(nullptr); }

void AgentSetupRowModel::install() {
  carryOut([](const AgentInstaller& installer, AgentInstaller::Agent agent) { installer.install(agent); });
}

void AgentSetupRowModel::remove() {
  carryOut([](const AgentInstaller& installer, AgentInstaller::Agent agent) { installer.remove(agent); });
}

// The agent's file is changed and read on the saver's thread; the row shows what was found once
// it is back here. Whether a change failed or not, the file is read again so that the row shows
// its real state.
void AgentSetupRowModel::carryOut(void (*change)(const AgentInstaller&, AgentInstaller::Agent)) {
  // The job gets its own installer and agent and doesn't look into the row, which may be destroyed
  // while it runs.
  model_.saver()->run([self = QPointer<AgentSetupRowModel>(this), installer = tools_.installer(), agent = agent_,
                       change] {
    std::optional<std::string> error;
    if (change != nullptr) {
      try {
        change(installer, agent);
      } catch (const std::exception& failure) {
        error = failure.what();
      }
    }
    // With an error code, exists returns false instead of throwing when the folder can't be
    // examined.
    std::error_code ignored;
    const bool present = std::filesystem::exists(installer.folder(agent), ignored);
    AgentSetup::Status status = installer.status(agent);
    // The application object is the receiver because the row may be gone by now. The pointer is
    // tested on the application's thread, where the row is expected to live.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, changed = change != nullptr, error = std::move(error), present, status = std::move(status)] {
          if (!self) return;
          // A plain reading leaves the last change's error on show; a change that succeeds clears
          // it.
          if (changed) self->error_ = error;
          self->present_ = present;
          self->status_ = status;
          Q_EMIT self->changed();
        },
        Qt::QueuedConnection);
  });
}

void AgentSetupRowModel::test() {
  // One test at a time: the start time also serves as the sign that a test is running.
  if (testing_) return;
  // Taken before anything is sent, so the report can't be older than the start.
  testing_ = model_.now();
  testResult_.reset();
  checksLeft_ = AgentRowTexts::testChecks;
  Q_EMIT changed();
  QPointer<AgentSetupRowModel> self(this);
  auto failed = [self](std::string why) {
    // Comes back to the application's thread, and is dropped if the row is gone or no test is
    // running any more.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self, why] { if (self && self->testing_) self->finishTest(why); },
        Qt::QueuedConnection);
  };
  // The installer and the runner live in the task, which may outlast the row.
  auto sending = [](AgentInstaller installer, AgentInstaller::Agent agent,
                    std::shared_ptr<ProcessRunner> runner) -> asio::awaitable<void> {
    // These are parameters, not captures: the coroutine keeps copies of its parameters, while
    // captures would end with the temporary lambda.
    co_await installer.sendTest(agent, *runner);
  }(tools_.installer(), agent_, tools_.runner);
  // Sending without an error proves nothing yet; the test succeeds when the polling finds the
  // report.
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

// Common end for arrival, timeout and failed sending. The timer stops along with the clearing of
// testing_, which each tick reads, and a new test may then start.
void AgentSetupRowModel::finishTest(std::string result) {
  poll_.stop();
  testing_.reset();
  testResult_ = std::move(result);
  Q_EMIT changed();
}

}  // namespace brindlet
