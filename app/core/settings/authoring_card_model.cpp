/*
 * Keeps the authoring card in step with Claude Code and with two stored switches. Checking and
 * changing the registration run as coroutines on the tools' executor, and `answer` brings each
 * result back to the main thread. `checking_` and `working_` are set before a run starts and
 * cleared by its answer, so a second request of the same kind is dropped meanwhile.
 */
#include "core/settings/authoring_card_model.h"

#include <QCoreApplication>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "core/linux_wording.h"
#include "exchange/agent_safety.h"

namespace brindlet {

// `connection_` is built from the member `executable_`, which must stay declared ahead of it:
// members are initialised in declaration order.
AuthoringCardModel::AuthoringCardModel(const AgentTools& tools, QObject* parent)
    : QObject(parent), tools_(tools), executable_(tools.executable()), connection_(Authoring::connection(executable_)) {}

std::string AuthoringCardModel::statusText() const {
  if (!toolFound()) return std::string(LinuxWording::claudeNotInstalled);
  // An empty `connected_` doesn't equal true, so it falls to the next test; only a false answer
  // reaches the last line.
  if (connected_ == true) return "Connected to Claude Code";
  if (!connected_) return "Checking Claude Code\u2026";
  return "Not connected to Claude Code";
}

bool AuthoringCardModel::mayReadActivity() const { return tools_.defaults->boolValue(AppInfo::agentsMayReadActivityKey); }

void AuthoringCardModel::setMayReadActivity(bool allowed) { store(AppInfo::agentsMayReadActivityKey, allowed); }

bool AuthoringCardModel::mayProposeScripts() const { return tools_.defaults->boolValue(AgentSafety::scriptsKey); }

void AuthoringCardModel::setMayProposeScripts(bool allowed) { store(AgentSafety::scriptsKey, allowed); }

void AuthoringCardModel::store(std::string_view key, bool allowed) {
  try {
    tools_.defaults->set(key, Value(allowed));
  } catch (const BrindletError&) {
    // The settings can't be written: the switch shows what is stored.
  }
  Q_EMIT changed();
}

// Runs on the main thread, while the card's model lives.
void AuthoringCardModel::answer(QPointer<AuthoringCardModel> card, std::function<void(AuthoringCardModel&)> update) {
  // Posted to the application object, which doesn't depend on the card being alive. The card is
  // tested and updated within one queued call on its own thread, so it can't vanish in between.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [card, update = std::move(update)] {
        if (!card) return;
        update(*card);
        Q_EMIT card->changed();
      },
      Qt::QueuedConnection);
}

void AuthoringCardModel::check() {
  if (checking_ || !toolFound()) return;
  checking_ = true;
  // The coroutine outlives this call, so the lambda captures nothing and takes what it needs as
  // parameters by value, which the coroutine's frame keeps.
  auto checking = [](QPointer<AuthoringCardModel> card, std::shared_ptr<ProcessRunner> runner, std::filesystem::path home,
                     std::string executable) -> asio::awaitable<void> {
    const bool connected = co_await ClaudeCode::isConnected(*runner, home, executable);
    answer(card, [connected](AuthoringCardModel& model) {
      model.connected_ = connected;
      model.checking_ = false;
    });
  };
  asio::co_spawn(tools_.work, checking(QPointer<AuthoringCardModel>(this), tools_.runner, tools_.home, executable_), asio::detached);
}

void AuthoringCardModel::change(bool connect) {
  if (working_) return;
  working_ = true;
  message_.reset();
  Q_EMIT changed();
  auto changing = [](QPointer<AuthoringCardModel> card, std::shared_ptr<ProcessRunner> runner, std::filesystem::path home,
                     std::string executable, bool connect) -> asio::awaitable<void> {
    std::optional<std::string> refused;
    if (connect) {
      const ClaudeCode::Result added = co_await ClaudeCode::connect(*runner, home, executable);
      if (!added.ok) refused = added.output;
    } else {
      co_await ClaudeCode::disconnect(*runner, home);
    }
    // Asked again after either action, so the card shows what Claude Code reports, not what the
    // action was meant to do. `refused` stays empty after a disconnect or a connect that worked.
    const bool connected = co_await ClaudeCode::isConnected(*runner, home, executable);
    answer(card, [connected, refused](AuthoringCardModel& model) {
      model.connected_ = connected;
      model.message_ = refused;
      model.working_ = false;
    });
  };
  asio::co_spawn(tools_.work, changing(QPointer<AuthoringCardModel>(this), tools_.runner, tools_.home, executable_, connect), asio::detached);
}

void AuthoringCardModel::noteCopied(std::string title) {
  copied_ = std::move(title);
  Q_EMIT changed();
}

}  // namespace brindlet
