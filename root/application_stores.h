#pragma once
// The application's own files and the stores over them, built once at start by the
// composition root and handed to the application object. Every one of them writes through the
// engine's FileSaver, so no file is written on the application's thread; a failed save is told
// to the person once, until a save of that file succeeds again.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "exchange/proposals.h"
#include "root/composition.h"
#include "stores/file_saver.h"
#include "stores/macro_history.h"
#include "stores/macro_store.h"
#include "stores/usage_store.h"
#include "stores/user_defaults.h"

namespace brindlet {

// The files and folders of the support folder that the application names, and its settings.
struct ApplicationFiles {
  std::filesystem::path support;
  std::filesystem::path macros;
  std::filesystem::path history;
  std::filesystem::path proposals;
  std::filesystem::path usage;
  std::filesystem::path activity;
  std::filesystem::path order;
  std::filesystem::path payments;
  std::filesystem::path defaults;
  Composition::StoreFiles engine;

  // The settings beside the rest, as "defaults.json".
  static ApplicationFiles in(const std::filesystem::path& support);
  // In AppInfo's support folder, the settings in AppInfo's config folder.
  static ApplicationFiles standard();
};

struct ApplicationStores {
  std::shared_ptr<UserDefaults> defaults;
  std::shared_ptr<MacroStore> macros;
  std::shared_ptr<const MacroHistory> history;  // none where no earlier versions are kept
  std::shared_ptr<const Proposals> proposals;   // none where agents' proposals aren't read
  std::shared_ptr<const UsageStore> usage;
  SavedFile activity;
  SavedFile order;
};

}  // namespace brindlet

namespace brindlet::Composition {

// Hears a sentence about one of the stores' files: a save that failed (on the saver's thread),
// or a file that couldn't be read and was set aside (on the thread that read it).
using StoreProblem = std::function<void(std::string)>;

// The stores over `files`, writing through `saver`; the settings file is read now. Each store
// sets aside a file of its own that it can't read (stores/unreadable_file.h).
ApplicationStores applicationStores(const ApplicationFiles& files, std::shared_ptr<FileSaver> saver,
                                    StoreProblem told);

}  // namespace brindlet::Composition
