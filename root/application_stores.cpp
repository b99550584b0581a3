/*
 * Turns one support folder into the paths of the application's files, then builds the stores over
 * them. Joining the paths touches no disk; work on the files belongs to the stores. The settings,
 * run counts, activity log and macros' order each get a SavedFile, all sharing the one saver
 * passed in, while macros, history and proposals take their folder directly.
 */
#include "root/application_stores.h"

#include "base/app_info.h"
#include "root/reported_once.h"

namespace brindlet {

ApplicationFiles ApplicationFiles::in(const std::filesystem::path& support) {
  return {.support = support,
          .macros = support / "Macros",
          .history = support / "History",
          .proposals = support / "Proposals",
          .usage = support / "usage.json",
          .activity = support / "activity.json",
          .order = support / "order.json",
          .payments = support / "payments.json",
          .defaults = support / "defaults.json",
          .engine = {.globals = support / "globals.json",
                     .timers = support / "timers.json",
                     .lastEvents = support / "last-events.json"}};
}

ApplicationFiles ApplicationFiles::standard() {
  ApplicationFiles files = in(AppInfo::supportDirectory());
  // Replaces the path that `in` gave the settings; the other paths stay under the support folder.
  files.defaults = AppInfo::userDefaultsFile();
  return files;
}

}  // namespace brindlet

namespace brindlet::Composition {

ApplicationStores applicationStores(const ApplicationFiles& files, std::shared_ptr<FileSaver> saver,
                                    StoreProblem told) {
  // An empty `told` is allowed here: calling an empty std::function would throw, so the sentence
  // is dropped instead.
  const UnreadableFile::Tell unreadable = [told](const std::string& sentence) {
    if (told) told(sentence);
  };
  // Each call makes its own reportedOnce, so a failing "usage.json" doesn't use up the report for
  // "order.json".
  const auto saved = [&](const std::filesystem::path& path, std::string what) {
    return SavedFile{
        .path = path, .saver = saver, .done = reportedOnce(std::move(what), told), .unreadable = unreadable};
  };
  // Held as non-const just long enough to set its limits; the returned struct exposes it as
  // pointer to const.
  auto history = std::make_shared<MacroHistory>(files.history, unreadable);
  history->spacing = 600;
  history->limit = 20;
  return {.defaults = std::make_shared<UserDefaults>(saved(files.defaults, "the settings")),
          .macros = std::make_shared<MacroStore>(files.macros),
          .history = std::move(history),
          .proposals = std::make_shared<const Proposals>(files.proposals, Proposals::randomId, unreadable),
          .usage = std::make_shared<const UsageStore>(saved(files.usage, "the run counts")),
          .activity = saved(files.activity, "the activity log"),
          .order = saved(files.order, "the macros' order")};
}

}  // namespace brindlet::Composition
