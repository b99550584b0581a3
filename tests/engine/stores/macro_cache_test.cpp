/*
 * Checks MacroCache against MacroStore, which reads the same folder afresh. One test walks a
 * folder through a chain of changes, tells the cache the touched names and compares its list with
 * loadAll() after each. The other covers loadOwn(), which looks for a macro only in the file named
 * after its id.
 */
#include "stores/macro_cache.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/stores/macro_fixture.h"
#include "engine/stores/store_test_support.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::fetchMacro;
using testing::TempDir;
using testing::writeText;

namespace fs = std::filesystem;

// A macro file with an id of its own (a file without one gets a new id at every reading).
std::string macroText(std::string name) {
  Macro macro;
  macro.name = std::move(name);
  return macro.toJson();
}

// Each step changes the folder and names the files it touched; after every step the cache,
// told only those names, must give what a fresh read gives.
TEST(MacroCache, ReadingOnlyTheNamedFilesGivesWhatAFreshReadGives) {
  TempDir dir;
  const fs::path folder = dir / "Macros";
  // A macro's own file is named by its id. The renamed macro keeps that id, so the two later
  // compete for one place in the list.
  const std::string own = fetchMacro().id.string() + ".json";
  Macro renamed = fetchMacro();
  renamed.name = "Renamed";
  // Inside this test the name hides the Step that macros are built from.
  struct Step {
    std::string what;
    std::function<void()> change;
    std::set<std::string> names;
  };
  // The order matters, since each step works on the folder the earlier ones left. When the own
  // file goes, only its name is reported, yet the macro must now come from 0.json: the cache has
  // to remember that copy from the step before. Both names of a rename are reported, including
  // .tmp, which no longer exists by then.
  const std::vector<Step> steps = {
      {"first files", [&] {
         writeText(folder / "a.json", macroText("Beta"));
         writeText(folder / "b.json", macroText("alpha"));
       }, {"a.json", "b.json"}},
      {"a file changed in place", [&] { writeText(folder / "a.json", macroText("Gamma")); }, {"a.json"}},
      {"a broken file", [&] { writeText(folder / "c.json", R"({"name": )"); }, {"c.json"}},
      {"a file replaced by renaming", [&] {
         writeText(folder / ".tmp", fetchMacro().toJson());
         fs::rename(folder / ".tmp", folder / own);
       }, {".tmp", own}},
      {"a copy of it under another name", [&] { writeText(folder / "0.json", renamed.toJson()); }, {"0.json"}},
      {"the own file removed: the copy takes over", [&] { fs::remove(folder / own); }, {own}},
      {"a file moved away", [&] { fs::rename(folder / "b.json", folder / "b.txt"); }, {"b.json", "b.txt"}},
      {"nothing", [] {}, {}},
  };

  MacroCache cache(folder);
  cache.refresh(std::nullopt);
  EXPECT_TRUE(cache.macros()->empty());
  for (const Step& step : steps) {
    step.change();
    const MacroCache::Macros before = cache.macros();
    cache.refresh(step.names);
    EXPECT_EQ(*cache.macros(), MacroStore(folder).loadAll().macros) << step.what;
    if (step.names.empty()) {
      // The handle itself is compared here, while the check above compares the lists behind it.
      EXPECT_EQ(cache.macros(), before) << "nothing changed, nothing made anew";
    }
  }

  // Without a list of changes, everything is read again.
  writeText(folder / "a.json", macroText("Delta"));
  // Neither the edit nor this removal is named to the cache, so only a full reading can find both.
  fs::remove(folder / "0.json");
  cache.refresh(std::nullopt);
  EXPECT_EQ(*cache.macros(), MacroStore(folder).loadAll().macros);
}

// The macro is refused with no file, with its text under another name, and with another id inside
// its own file. save() then writes over that last file, after which the macro is given.
TEST(MacroStoreOwnFile, GivesTheMacroOnlyWhenItsOwnFileHoldsIt) {
  TempDir dir;
  const fs::path folder = dir / "Macros";
  MacroStore store(folder);
  const Macro macro = fetchMacro();
  EXPECT_FALSE(store.loadOwn(macro.id)) << "no file";
  writeText(folder / "elsewhere.json", macro.toJson());
  EXPECT_FALSE(store.loadOwn(macro.id)) << "held by another file only";
  Macro other = fetchMacro();
  other.id = Uuid::random();
  writeText(folder / (macro.id.string() + ".json"), other.toJson());
  EXPECT_FALSE(store.loadOwn(macro.id)) << "its file holds another macro";
  store.save(macro);
  EXPECT_EQ(store.loadOwn(macro.id), macro);
}

}  // namespace
}  // namespace brindlet
