// Which plugins are installed: manifests from the built-in folder, from plugin apps, from the
// announcements of running apps and from the plugins folder, one plugin per id. For one id a
// plugins-folder file beats an announced copy, which beats an app's manifest, which beats a
// built-in one; within one source the last one read wins.
#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "plugin_host/plugin_host.h"
#include "text/text.h"

namespace brindlet {

namespace fs = std::filesystem;

namespace {

using Source = PluginHost::Installed::Source;

// A folder's direct entries whose extension is exactly `extension`, sorted by name in code
// point order. A folder that can't be listed has none.
std::vector<fs::path> entriesWithExtension(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == extension) entries.push_back(it->path());
  }
  std::sort(entries.begin(), entries.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return entries;
}

PluginManifest loadFile(const fs::path& file) {
  return PluginManifest::load(AtomicFile::readWhole(file, PluginManifest::largestFile));
}

// A plugin app's manifest: inside a <Name>.app bundle, or <desktop-id>.json among the
// installed apps' manifests.
struct AppManifest {
  fs::path file;
  std::string appName;
  std::optional<fs::path> bundle;  // .app bundles only
  std::optional<std::string> defaultBundleID;  // desktop ids only
};

std::vector<AppManifest> appManifests(const PluginHost::Places& places) {
  std::vector<AppManifest> found;
  std::set<std::string> seen;
  for (const fs::path& folder : places.applicationFolders) {
    for (const fs::path& app : entriesWithExtension(folder, ".app")) {
      const fs::path bundle = app.lexically_normal();
      if (!seen.insert(bundle.string()).second) continue;
      const fs::path file =
          bundle / "Contents" / "Resources" / std::string(PluginProtocol::bundleManifestName);
      std::error_code error;
      if (fs::is_regular_file(file, error)) found.push_back({file, app.stem().string(), bundle, {}});
    }
  }
  // A desktop id found in a more important folder hides the same id further down.
  std::set<std::string> desktopIDs;
  for (const fs::path& folder : places.appManifestFolders) {
    for (const fs::path& file : entriesWithExtension(folder, ".json")) {
      const std::string id = file.stem().string();
      if (desktopIDs.insert(id).second) found.push_back({file.lexically_normal(), id, {}, id});
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const AppManifest& a, const AppManifest& b) {
    return a.file.string() < b.file.string();
  });
  return found;
}

}  // namespace

std::vector<PluginHost::Installed> PluginHost::builtIn(const Places& places, std::vector<std::string>& problems) {
  std::vector<Installed> plugins;
  if (!places.builtInDirectory) return plugins;
  for (const fs::path& file : entriesWithExtension(*places.builtInDirectory, ".json")) {
    try {
      PluginManifest manifest = loadFile(file);
      if (places.ownBundle) manifest.bundlePath = places.ownBundle->string();
      plugins.push_back(Installed{std::move(manifest), Source::builtIn});
    } catch (const std::exception& error) {
      problems.push_back("Built-in " + file.filename().string() + ": " + error.what());
    }
  }
  return plugins;
}

void PluginHost::readFolder(const fs::path& folder, Source source, std::map<std::string, Installed>& table,
                            std::vector<std::string>& problems) const {
  std::uintmax_t read = 0;
  std::size_t unread = 0;
  for (const fs::path& file : entriesWithExtension(folder, ".json")) {
    if (source == Source::announced) {
      // What the files take, not what loads: a file that doesn't load still counts.
      const auto stored = announced_.find(file.stem().string());
      const std::uintmax_t bytes = stored == announced_.end() ? 0 : stored->second;
      // Never announced so (an older version kept it): it takes its room among the files
      // stored, so the person is told where it is.
      if (bytes > PluginManifest::largestFile) {
        problems.push_back("The announced plugin in " + file.filename().string() + " wasn't read: its file is larger than " +
                           AtomicFile::sizeText(PluginManifest::largestFile) + ", the most a manifest may be. It is in " +
                           folder.string() + ".");
        continue;
      }
      if (read + bytes > maxAnnouncedBytes) {
        ++unread;
        continue;
      }
      read += bytes;
    }
    try {
      PluginManifest manifest = loadFile(file);
      // An app that merely announces itself can never make the application run code.
      if (source == Source::announced) manifest = manifest.withoutCommands();
      std::string id = manifest.id;
      table.insert_or_assign(std::move(id), Installed{std::move(manifest), source});
    } catch (const std::exception& error) {
      problems.push_back(file.filename().string() + ": " + error.what());
    }
  }
  if (unread > 0) {
    problems.push_back(std::to_string(unread) + (unread == 1 ? " announced plugin wasn't" : " announced plugins weren't") +
                       " read: the announced plugins can take no more than " + AtomicFile::sizeText(maxAnnouncedBytes) +
                       " together. Their files are in " + folder.string() + ".");
  }
}

std::map<std::string, std::uintmax_t> PluginHost::storedAnnouncements(const fs::path& folder) {
  std::map<std::string, std::uintmax_t> stored;
  for (const fs::path& file : entriesWithExtension(folder, ".json")) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    stored.emplace(file.stem().string(), error ? 0 : size);
  }
  return stored;
}

void PluginHost::reloadNow() {
  assertOnStrand();
  reloadDue_ = false;
  std::map<std::string, Installed> table;
  std::vector<std::string> problems;

  for (Installed& plugin : builtIn(places_, problems)) {
    std::string id = plugin.manifest.id;
    table.insert_or_assign(std::move(id), std::move(plugin));
  }

  std::vector<std::string> appBundleIDs;
  const std::optional<fs::path> own =
      places_.ownBundle ? std::optional(places_.ownBundle->lexically_normal()) : std::nullopt;
  for (const AppManifest& app : appManifests(places_)) {
    if (app.bundle && own && *app.bundle == *own) continue;
    try {
      PluginManifest manifest = loadFile(app.file);
      if (app.bundle) manifest.bundlePath = app.bundle->string();
      if (!manifest.bundleID) manifest.bundleID = app.defaultBundleID;
      if (manifest.bundleID) appBundleIDs.push_back(*manifest.bundleID);
      std::string id = manifest.id;
      table.insert_or_assign(std::move(id), Installed{std::move(manifest), Source::bundle});
    } catch (const std::exception& error) {
      problems.push_back(app.appName + "'s bundled manifest: " + error.what());
    }
  }

  // Announcements whose saving was interrupted leave temporary files beside them.
  AtomicFile::removeLeftoversIn(places_.directory / "Announced", ".json");
  announced_ = storedAnnouncements(places_.directory / "Announced");
  readFolder(places_.directory / "Announced", Source::announced, table, problems);
  readFolder(places_.directory, Source::file, table, problems);

  std::vector<Installed> plugins;
  for (auto& [id, installed] : table) plugins.push_back(std::move(installed));
  std::stable_sort(plugins.begin(), plugins.end(), [](const Installed& a, const Installed& b) {
    return text::localizedCaseInsensitiveCompare(a.manifest.name, b.manifest.name) < 0;
  });
  plugins_ = std::move(plugins);
  problems_ = std::move(problems);
  watchAppOwners(appBundleIDs);
  changed();
}

void PluginHost::addProblem(std::string problem) {
  assertOnStrand();
  if (!problems_.empty() && problems_.back() == problem) return;
  problems_.push_back(std::move(problem));
  if (problems_.size() > maxProblems) {
    problems_.erase(problems_.begin(), problems_.end() - static_cast<std::ptrdiff_t>(maxProblems));
  }
  changed();
}

void PluginHost::removeNow(const std::string& id) {
  assertOnStrand();
  // The id names files: only a valid plugin id (no "/", no "..") may.
  if (PluginManifest::isValidID(id)) {
    std::error_code ignored;
    fs::remove(places_.directory / (id + ".json"), ignored);
    fs::remove(places_.directory / "Announced" / (id + ".json"), ignored);
    for (const fs::path& file : entriesWithExtension(places_.directory, ".json")) {
      try {
        if (loadFile(file).id == id) fs::remove(file, ignored);
      } catch (const std::exception&) {
        // Files that don't load are left alone.
      }
    }
  }
  reloadNow();
}

void PluginHost::changed() {
  if (callbacks_.onChange) callbacks_.onChange(plugins_, problems_);
}

}  // namespace brindlet
