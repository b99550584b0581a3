#pragma once
// The Plugins page of the settings window: Reload, the agent authoring card, one card per
// installed plugin, the problems met reading manifests, and how to make a plugin with "Show
// Plugins Folder". Removing a plugin asks first.
#include <QScrollArea>

#include <map>
#include <string>

#include "core/settings/agent_tools.h"
#include "gui/settings/plugin_card.h"

class QLabel;
class QVBoxLayout;

namespace brindlet {

class AppModel;
class PluginList;

class PluginsPage final : public QScrollArea {
 public:
  PluginsPage(AppModel& model, AgentTools tools, PluginArtwork artwork = {}, QWidget* parent = nullptr);

  void confirmRemoval(const std::string& pluginID);
  // Opens the plugins folder in the file manager (made first when missing).
  void showPluginsFolder();

 private:
  void refresh();

  AppModel& model_;
  PluginList& plugins_;
  AgentTools tools_;
  PluginArtwork artwork_;
  QWidget* empty_;
  QWidget* heading_;
  QVBoxLayout* cardList_;
  QWidget* problemsBox_;
  QVBoxLayout* problems_;
  std::map<std::string, PluginCard*> cards_;
};

}  // namespace brindlet
