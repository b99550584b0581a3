#pragma once
// A plugin card's origin line: for a plugin with an app, whether the app runs ("Running" after a
// green dot, "Not running" after a hollow one in the line's colour, else what the card can say
// without asking an app), "·", and where the plugin comes from; for a built-in plugin only that.
#include <QWidget>

#include <optional>

#include "plugin_host/plugin_host.h"

class QLabel;

namespace brindlet {

class PluginOriginLine final : public QWidget {
  Q_OBJECT

 public:
  explicit PluginOriginLine(QWidget* parent);

  // `running`: the answer about the plugin's app, none when nobody asked or there is no app.
  void display(const PluginHost::Installed& plugin, std::optional<bool> running);
  // The line as it reads.
  QString words() const;

 private:
  void tint();

  std::optional<bool> running_;
  QWidget* dot_;
  QLabel* state_;
  QLabel* between_;
  QLabel* origin_;
};

}  // namespace brindlet
