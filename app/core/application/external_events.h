#pragma once
// The links and files the application is asked to open: emit links (plugin events), run links
// and macro files. They can come before the application object has finished starting, so each
// kind waits here, in arrival order, until its handler is set; from then on it goes straight
// to the handler. Used on the main thread only.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plugins/plugin_protocol.h"

namespace brindlet {

class ExternalEvents {
 public:
  using EventHandler = std::function<void(PluginEventMessage)>;
  using RunHandler = std::function<void(PluginProtocol::RunRequest)>;
  using ImportHandler = std::function<void(std::filesystem::path)>;

  // Each link in order: an emit link, a run link, or a file link whose name ends in
  // ".brindlet" (case counts). Anything else is passed over.
  void open(const std::vector<std::string>& uris);

  // Sets the handler and hands it what waited, in order.
  void setHandler(EventHandler handler);
  void setRunHandler(RunHandler handler);
  void setImportHandler(ImportHandler handler);

 private:
  std::vector<PluginEventMessage> waiting_;
  EventHandler handler_;
  std::vector<PluginProtocol::RunRequest> waitingRuns_;
  RunHandler runHandler_;
  std::vector<std::filesystem::path> waitingImports_;
  ImportHandler importHandler_;
};

}  // namespace brindlet
