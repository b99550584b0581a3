// The application object over the composition root's preview services: sample macros that can
// be edited and run without anything reaching the support folder or the settings.
#include <gtest/gtest.h>

#include <QUndoStack>

#include <map>
#include <string>

#include "app_fixture.h"
#include "base/atomic_file.h"
#include "engine/base/scoped_environment.h"
#include "exchange/proposals.h"
#include "support/named_macro.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::AppFixture;
using testing::ScopedEnvironment;

using testing::named;

// Every file under the folder with its content.
std::map<fs::path, std::string> contents(const fs::path& folder) {
  std::map<fs::path, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[entry.path()] = entry.is_regular_file() ? AtomicFile::readWhole(entry.path()) : "(folder)";
  }
  return files;
}

class Previews : public AppFixture {
 protected:
  ~Previews() override {
    model.reset();
    testing::runPostedEvents();
  }

  testing::TempDir home;
  // The support folder and the settings of the root's preview form live in the test's folders.
  ScopedEnvironment data_{"XDG_DATA_HOME", (home / "data").c_str()};
  ScopedEnvironment config_{"XDG_CONFIG_HOME", (home / "config").c_str()};

  AppModel& startPreview(std::vector<Macro> macros) {
    model = std::make_unique<AppModel>(mainThread(), [&](ApplicationCallbacks callbacks) {
      return Composition::assemblePreview(serviceThread(), bus, callbacks, nullptr, std::move(macros));
    });
    return *model;
  }
};

TEST_F(Previews, EditingRunningAndDecidingInAPreviewLeaveTheSupportFolderAndTheSettingsAlone) {
  // What a person's earlier use left: settings, a waiting proposal, the activity.
  UserDefaults settings;
  settings.set("hasOnboarded", Value(false));
  const ApplicationFiles files = ApplicationFiles::standard();
  ASSERT_EQ(files.support.parent_path(), home / "data");
  Proposals proposals(files.proposals);
  const fs::path proposed = proposals.file(proposals.add(named("Proposed"), std::nullopt, "Claude"));
  AtomicFile::write(files.activity, "[]");
  const auto before = contents(home.path());

  Macro first = named("First");
  Macro second = named("Second");
  second.triggers = {TriggerConfig{.type = "file"}};
  AppModel& app = startPreview({first, second});
  EXPECT_FALSE(app.session().showOnboarding());
  EXPECT_EQ(app.macros(), (std::vector<Macro>{first, second}));
  EXPECT_EQ(app.editor().selection(), (SidebarItem{SidebarItem::Kind::macro, first.id}));

  QUndoStack undo;
  app.setUndoStack(&undo);
  app.update(first.id, [](Macro& macro) { macro.isPinned = true; });
  app.duplicate(second.id);
  app.deleteMacro(first.id);
  EXPECT_EQ(undo.count(), 3);
  undo.undo();
  EXPECT_EQ(app.macros().size(), 3u);

  app.run(second.id, {{"path", "/tmp/report.txt"}}, false);
  app.dryRun(second.id);
  app.globals().set("counter", Value(1));
  app.offers().offerImport(proposed);
  ASSERT_TRUE(until([&] { return app.offers().pendingImport().has_value(); }));
  app.offers().decide(*app.offers().pendingImport(), true);
  EXPECT_EQ(app.macros().back().name, "Proposed");
  app.prepareToQuit();
  // The quit takes in the saves still waiting for their pause and waits for them to be written.
  runQueuedWork();

  EXPECT_EQ(contents(home.path()), before);
  // Remembered as the application remembers them, in the preview's settings in memory.
  EXPECT_EQ(app.questions().testValues(second.id), (std::map<std::string, std::string>{{"path", "/tmp/report.txt"}}));
}

TEST_F(Previews, AnEmptyPreviewSelectsNothing) {
  AppModel& app = startPreview({});
  EXPECT_TRUE(app.macros().empty());
  EXPECT_FALSE(app.editor().selection());
  EXPECT_FALSE(app.session().showOnboarding());
}

}  // namespace
}  // namespace brindlet
