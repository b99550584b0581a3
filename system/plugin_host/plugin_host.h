#pragma once
// The plugin host: knows which plugins are installed (discovery) and talks with plugin apps
// over the session bus (messaging). Plugin apps announce their manifests, send events that
// become trigger events, and carry out the actions that their manifests leave to them.
//
// A serialised service: all of its state lives on its own strand, its awaitable members hop
// there and back, and its callbacks run there. The owner keeps the host for the life of its
// event loop; the transport it hands out holds it weakly.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/cancellation.h"
#include "async/serial_service.h"
#include "bus/bus.h"
#include "plugins/plugin_catalogue.h"
#include "plugins/plugin_manifest.h"
#include "plugins/plugin_protocol.h"
#include "model/run_record.h"

namespace brindlet {

class PluginHost : public SerialService, public std::enable_shared_from_this<PluginHost> {
 public:
  struct Installed {
    enum class Source { file, bundle, announced, builtIn };
    PluginManifest manifest;
    Source source;
    const std::string& id() const { return manifest.id; }
    friend bool operator==(const Installed&, const Installed&) = default;
  };

  // Where manifests come from.
  struct Places {
    std::filesystem::path directory;  // the plugins folder; "Announced" inside it
    // Folders whose <Name>.app/Contents/Resources/brindlet-plugin.json are plugin apps.
    std::vector<std::filesystem::path> applicationFolders{};
    // Folders of <desktop-id>.json manifests of installed apps, most important first.
    std::vector<std::filesystem::path> appManifestFolders{};
    std::optional<std::filesystem::path> builtInDirectory{};
    // The application's own install prefix: its built-in manifests' bundle, never a plugin app.
    std::optional<std::filesystem::path> ownBundle{};

    // The places of this installation: the plugins folder, the extra application folders
    // (the "PluginAppFolders" setting, tildes expanded by the caller),
    // brindlet/plugin-apps under $XDG_DATA_HOME and $XDG_DATA_DIRS, and the prefix above the
    // executable's folder with its share/brindlet/plugins.
    static Places standard(std::vector<std::filesystem::path> extraApplicationFolders);
  };

  // The built-in folder's plugins, by file name; each file that doesn't read or load adds a
  // problem instead.
  static std::vector<Installed> builtIn(const Places& places, std::vector<std::string>& problems);

  struct Callbacks {
    // After every reload and every added problem, with the new lists.
    std::function<void(const std::vector<Installed>&, const std::vector<std::string>&)> onChange{};
    // Every accepted plugin event.
    std::function<void(TriggerEvent)> onEvent{};
  };

  // `bus` may be null: such a host only reads manifests (as the command line's does).
  static std::shared_ptr<PluginHost> create(asio::any_io_executor executor,
                                            std::shared_ptr<Bus> bus, Places places,
                                            Callbacks callbacks);
  ~PluginHost();

  // Where it looks for manifests; fixed when it is made.
  const Places& places() const { return places_; }

  // Discovery.
  asio::awaitable<void> reload();
  // Deletes the files in the plugins folder that install the plugin (an id that is not a
  // valid plugin id deletes nothing), then reloads.
  asio::awaitable<void> remove(std::string id);
  asio::awaitable<std::vector<Installed>> plugins();
  asio::awaitable<std::vector<std::string>> problems();

  // Messaging: once, reloads, observes the plugin messages and greets the running plugin
  // apps. Later calls do nothing.
  asio::awaitable<void> start();
  // Hands the event on when an installed plugin declares it; says whether it did.
  asio::awaitable<bool> receive(PluginEventMessage message);
  // Asks the plugin's app to carry out the action and gives its outputs; fails with the
  // answer's error, "<name> isn't running", "<name> didn't answer within N seconds", or
  // CancelledError.
  asio::awaitable<Value::Dict> request(PluginManifest manifest, PluginManifest::Action action,
                                       Value::Dict params, CancellationToken cancellation);
  // request() for the catalogue's plugin actions; fails with "Plugins aren't available" once
  // the host is gone.
  PluginTransport transport();
  // Whether the plugin's app owns its bus name; nothing when the manifest names no app or
  // there is no bus to ask.
  asio::awaitable<std::optional<bool>> isRunning(PluginManifest manifest);

  static constexpr std::size_t maxProblems = 20;
  // The most announced plugins kept, counted by the files of the folder of announcements
  // whatever they hold; an app announcing one more is turned away with a problem.
  static constexpr std::size_t maxAnnounced = 100;
  // The most the announced plugins' files take together: what is read and held at every start
  // and each time the catalogue is rebuilt. An announcement that would pass it is turned away,
  // and at a reload the files past it (in name order) are left unread.
  static constexpr std::uintmax_t maxAnnouncedBytes = 4 * PluginManifest::largestFile;

 private:
  struct Pending;
  // How a request ended.
  struct Answer {
    Value::Dict outputs{};
    std::optional<std::string> error{};  // the sentence it failed with
    bool cancelled = false;
  };
  PluginHost(asio::any_io_executor executor, std::shared_ptr<Bus> bus, Places places,
             Callbacks callbacks);

  // Discovery, on the strand.
  void reloadNow();
  // Reads the folder's manifests into the table, for announced ones only up to
  // maxAnnouncedBytes.
  void readFolder(const std::filesystem::path& folder, Installed::Source source,
                  std::map<std::string, Installed>& table, std::vector<std::string>& problems) const;
  // The announcement files stored, by id (their names), with their sizes.
  static std::map<std::string, std::uintmax_t> storedAnnouncements(const std::filesystem::path& folder);
  // Why `object` may not be stored as the announcement of `id`, if it may not.
  std::optional<std::string> announcementRefusal(const std::string& id, std::size_t bytes) const;
  // One reload after the messages already waiting on the strand, however many ask for it.
  void reloadSoon();
  void addProblem(std::string problem);
  void removeNow(const std::string& id);
  void watchAppOwners(const std::vector<std::string>& bundleIDs);
  void changed();

  // Messaging, on the strand.
  void startNow();
  void announceReceived(const std::string& object);
  void eventReceived(const std::string& object);
  void responseReceived(const std::string& object);
  bool receiveNow(const PluginEventMessage& message);
  // A request on the strand; it gives the strand up while it waits.
  static asio::awaitable<Value::Dict> requestOnStrand(std::shared_ptr<PluginHost> host,
                                                      PluginManifest manifest,
                                                      PluginManifest::Action action,
                                                      Value::Dict params,
                                                      CancellationToken cancellation);
  // Posts the request and gives the wait for its answer.
  asio::awaitable<Answer> send(const PluginManifest& manifest, const PluginManifest::Action& action,
                               Value::Dict params, const CancellationToken& cancellation);
  void finish(const std::string& id, Answer answer);

  std::shared_ptr<Bus> bus_;
  const Places places_;
  Callbacks callbacks_;

  std::vector<Installed> plugins_;
  std::vector<std::string> problems_;
  std::map<std::string, std::uintmax_t> announced_;  // the files stored: bytes by id
  bool reloadDue_ = false;
  std::map<std::string, std::shared_ptr<Pending>> pending_;
  bool started_ = false;
  std::vector<BusSubscription> subscriptions_;
  std::map<std::string, BusSubscription> appOwners_;  // by bundleID
};

}  // namespace brindlet
