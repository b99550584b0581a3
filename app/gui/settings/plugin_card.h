#pragma once
// One installed plugin on the plugins page: its header (one button to assistive technology) with
// its app's artwork or its badge, name, origin with its app's running state (asked again each
// time the card shows), contents and use; opened, its triggers and actions with the references
// their values reach later steps under, and Remove for plugins that can be removed. The coding
// agents' built-in plugins carry their setup row, open or not.
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>

#include "core/settings/agent_tools.h"
#include "plugin_host/plugin_host.h"

class QLabel;
class QToolButton;

namespace brindlet {

class AppModel;
class IconBadge;
class PluginOriginLine;
class ToggleArea;

// The artwork of an app by its id; null when there is none. Empty: every card shows its badge.
using PluginArtwork = std::function<QImage(std::string_view app)>;

class PluginCard final : public QWidget {
 public:
  PluginCard(AppModel& model, const AgentTools& tools, PluginArtwork artwork, std::function<void()> onRemove,
             QWidget* parent = nullptr);

  // Updates what changed from the plugin and the model.
  void show(const PluginHost::Installed& plugin);
  // The macros using it changed: its summary counts them again.
  void showUse();
  bool isOpen() const { return open_; }
  void toggle();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void rebuildDetails();
  // The setup row of the coding agent whose built-in plugin this is; none for any other plugin.
  void showAgentRow(std::optional<AgentInstaller::Agent> agent);
  // The artwork of the first of the plugin's apps that has one, else the plugin's badge.
  void showPicture(const PluginManifest& manifest);
  void askIfRunning();

  AppModel& model_;
  AgentTools tools_;
  PluginArtwork artwork_;
  std::function<void()> onRemove_;
  std::optional<PluginHost::Installed> plugin_;
  std::optional<bool> running_;
  bool open_ = false;
  IconBadge* badge_;
  QLabel* picture_;
  QLabel* name_;
  ToggleArea* area_;
  PluginOriginLine* origin_;
  QLabel* summary_;
  QToolButton* chevron_;
  QWidget* agentRow_ = nullptr;  // while the plugin is a coding agent's built-in one
  QWidget* details_;
};

}  // namespace brindlet
