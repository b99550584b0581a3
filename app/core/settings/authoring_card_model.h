#pragma once
// The agent authoring card: whether Claude Code has this program registered as its MCP server,
// Connect and Disconnect through Claude Code's own tool, the command and settings snippet to copy,
// and the two switches of what agents may do. Lives on the main thread; the tool runs on the
// tools' executor and its answers come back here.
#include <QObject>
#include <QPointer>

#include <functional>

#include <optional>
#include <string>

#include "agents/claude_code.h"
#include "authoring/connection.h"
#include "core/settings/agent_tools.h"

namespace brindlet {

class AuthoringCardModel final : public QObject {
  Q_OBJECT

 public:
  explicit AuthoringCardModel(const AgentTools& tools, QObject* parent = nullptr);

  // Looked for afresh at each call.
  bool toolFound() const { return ClaudeCode::command(tools_.home).has_value(); }
  // Nothing until the first check answers.
  const std::optional<bool>& connected() const { return connected_; }
  bool working() const { return working_; }
  const std::optional<std::string>& message() const { return message_; }
  const std::optional<std::string>& copied() const { return copied_; }
  const Authoring::Connection& connection() const { return connection_; }

  // The connection line's words and its button.
  std::string statusText() const;
  bool connectEnabled() const { return !working_ && connected_.has_value(); }

  bool mayReadActivity() const;
  void setMayReadActivity(bool allowed);
  bool mayProposeScripts() const;
  void setMayProposeScripts(bool allowed);

  // Asks Claude Code whether this program is registered, when it is there and no check is under
  // way; the answer always comes (a run of the tool has a time limit).
  void check();
  void change(bool connect);
  void noteCopied(std::string title);

 Q_SIGNALS:
  void changed();

 private:
  void store(std::string_view key, bool allowed);
  // Hands a run's answer to the card on the main thread, while it lives.
  static void answer(QPointer<AuthoringCardModel> card, std::function<void(AuthoringCardModel&)> update);

  AgentTools tools_;
  std::string executable_;
  Authoring::Connection connection_;
  std::optional<bool> connected_;
  bool checking_ = false;
  bool working_ = false;
  std::optional<std::string> message_;
  std::optional<std::string> copied_;
};

}  // namespace brindlet
