/*
 * Runs a macro store against a real temporary folder in which each macro is a JSON file. Most
 * cases put files there by hand or through save(), then compare the sorted macros and the per-file
 * error texts that loadAll() returns. Others list the folder afterwards, because saving, removing
 * and even loading can delete files. Where a macro sits under a name other than its id, the case
 * loads before it saves or removes, as that is the path by which the old file has to go.
 */
#include "stores/macro_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "base/brindlet_error.h"
#include "text/text.h"

#include "engine/stores/macro_fixture.h"
#include "engine/stores/store_test_support.h"
#include "support/locale_environment.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::fetchMacro;
using testing::fixtureText;
using testing::readText;
using testing::TempDir;
using testing::writeText;

// Sorted because a directory iterator promises no order. Hidden files are listed too, so a
// leftover temporary file makes a comparison fail. The folder has to exist, or the iterator
// throws.
std::vector<std::string> fileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps the order of the macros, so comparing the result also checks how the store sorted them.
std::vector<std::string> namesOf(const std::vector<Macro>& macros) {
  std::vector<std::string> names;
  for (const Macro& macro : macros) names.push_back(macro.name);
  return names;
}

// Members are built in the order they are declared: folder needs dir, and store needs folder. None
// of them creates the macro folder itself, so each test starts without it.
struct MacroStoreTest : ::testing::Test {
  TempDir dir;
  std::filesystem::path folder = dir / "Brindlet" / "Macros";
  MacroStore store{folder};
};

TEST_F(MacroStoreTest, AMissingOrEmptyFolderHoldsNothing) {
  EXPECT_FALSE(store.exists());
  MacroStore::Loaded loaded = store.loadAll();
  EXPECT_TRUE(loaded.macros.empty());
  EXPECT_TRUE(loaded.errors.empty());
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(store.exists());
  // An existing folder without files must load the same way as one that isn't there: no macros and
  // no exception.
  EXPECT_TRUE(store.loadAll().macros.empty());
}

TEST_F(MacroStoreTest, SavesPrettySortedWithPlainSlashes) {
  store.save(fetchMacro());
  // The second save of an equal macro must replace the first file. The list below would show a
  // second file or a temporary one left beside it.
  store.save(fetchMacro());
  EXPECT_EQ(fileNames(folder), std::vector<std::string>{"C0FFEE00-1111-4222-8333-444455556666.json"});
  // Compared as text rather than parsed, so indentation, key order and unescaped slashes all
  // count.
  EXPECT_EQ(readText(folder / "C0FFEE00-1111-4222-8333-444455556666.json"), fixtureText("macro.json"));
  EXPECT_EQ(store.loadAll().macros, std::vector<Macro>{fetchMacro()});
}

TEST_F(MacroStoreTest, ReadsOnlyJsonFilesReportsBrokenOnesAndSortsByName) {
  writeText(folder / "1.json", R"({"name": "Alpha"})");
  writeText(folder / "2.json", R"({"name": "alpha"})");
  // The file names run against the macro names: 0.json holds "beta", yet it must come third. A
  // list in file order would fail.
  writeText(folder / "0.json", R"({"name": "beta"})");
  // A leading dot doesn't exclude a file, whereas the ending must be .json in lower case:
  // notes.txt and A.JSON give neither a macro nor an error.
  writeText(folder / ".hidden.json", R"({"name": "Gamma"})");
  writeText(folder / "notes.txt", R"({"name": "Text"})");
  writeText(folder / "A.JSON", R"({"name": "Upper"})");
  writeText(folder / "broken.json", R"({"name": )");
  writeText(folder / "wrong.json", R"({"name": 5})");

  MacroStore::Loaded loaded = store.loadAll();
  // Plain byte order would put "Gamma" before "alpha", so this order holds only if letter case is
  // ignored.
  EXPECT_EQ(namesOf(loaded.macros), (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma"}));
  ASSERT_EQ(loaded.errors.size(), 2u);
  EXPECT_TRUE(loaded.errors[0].starts_with("broken.json: ")) << loaded.errors[0];
  EXPECT_TRUE(loaded.errors[1].starts_with("wrong.json: ")) << loaded.errors[1];
  // The prefix alone isn't enough: a value of the wrong type needs a reason after the file's name.
  EXPECT_GT(loaded.errors[1].size(), std::string("wrong.json: ").size());
}

TEST_F(MacroStoreTest, AFolderOfManyFilesIsReadWholeWithItsBrokenFilesInOrder) {
  // Enough files to be read on several threads.
  std::vector<std::string> names;
  for (int index = 0; index < 300; ++index) {
    char file[16];
    std::snprintf(file, sizeof file, "%03d.json", index);
    // Picks 7, 57, 107, 157, 207 and 257, so six files are broken and 294 macros remain.
    if (index % 50 == 7) {
      writeText(folder / file, R"({"name": )");
      continue;
    }
    // The three digits keep their leading zeros, so "Macro 008" sorts before "Macro 010" and names
    // is already in the order the store must return.
    const std::string name = "Macro " + std::string(file, 3);
    writeText(folder / file, R"({"name": ")" + name + R"("})");
    names.push_back(name);
  }
  MacroStore::Loaded loaded = store.loadAll();
  EXPECT_EQ(namesOf(loaded.macros), names);
  ASSERT_EQ(loaded.errors.size(), 6u);
  for (std::size_t broken = 0; broken < loaded.errors.size(); ++broken) {
    char file[16];
    // Rebuilds the name of each broken file in turn: for broken = 2 it is 2 * 50 + 7, "107.json:
    // ". Results gathered in the order that threads finish would fail here.
    std::snprintf(file, sizeof file, "%03zu.json: ", broken * 50 + 7);
    EXPECT_TRUE(loaded.errors[broken].starts_with(file)) << loaded.errors[broken];
  }
}

TEST_F(MacroStoreTest, SortsByNameIgnoringCaseInEveryLocale) {
  writeText(folder / "1.json", R"({"name": "Birne"})");
  writeText(folder / "2.json", R"({"name": "beta"})");
  writeText(folder / "3.json", R"({"name": "Alpha"})");
  writeText(folder / "4.json", R"({"name": "alpha"})");
  testing::inEveryKindOfLocale([&] {
    const std::vector<std::string> names = namesOf(store.loadAll().macros);
    // An ASSERT inside the lambda leaves only the lambda, but that is enough to keep the indexing
    // below within the list.
    ASSERT_EQ(names.size(), 4u);
    // Names that differ only in case may come in either order here; what matters is that both
    // precede "beta".
    EXPECT_TRUE((names[0] == "Alpha" && names[1] == "alpha") || (names[0] == "alpha" && names[1] == "Alpha"));
    EXPECT_EQ(names[2], "beta");
    // "beta" precedes "Birne" because e comes before i. By bytes the capital B would come first.
    EXPECT_EQ(names[3], "Birne");
  });
}

TEST_F(MacroStoreTest, APipeOrADeviceNamedLikeAMacroIsReportedAndSkipped) {
  writeText(folder / "1.json", R"({"name": "Alpha"})");
  // Opening a pipe for reading blocks until someone writes to it, and /dev/zero never ends.
  // Loading would hang on either one if it read before checking the kind of file.
  ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "zero.json");
  MacroStore::Loaded loaded = store.loadAll();
  EXPECT_EQ(namesOf(loaded.macros), std::vector<std::string>{"Alpha"});
  EXPECT_EQ(loaded.errors,
            (std::vector<std::string>{
                "pipe.json: The file couldn't be read because it isn't a regular file.",
                "zero.json: The file couldn't be read because it isn't a regular file."}));
}

TEST_F(MacroStoreTest, LoadingRemovesLeftoversOfWritesCutOffByACrash) {
  // A sound macro beside the leftover shows that the clean-up takes only the temporary file.
  writeText(folder / "1.json", R"({"name": "Alpha"})");
  writeText(folder / ".1.json.a1B2c3", R"({"name": "Al)");
  // Dated an hour back so that it can't pass for a write still under way.
  std::filesystem::last_write_time(folder / ".1.json.a1B2c3",
                                   std::filesystem::file_time_type::clock::now() -
                                       std::chrono::hours(1));
  EXPECT_EQ(store.loadAll().macros.size(), 1u);
  EXPECT_EQ(fileNames(folder), std::vector<std::string>{"1.json"});
}

TEST_F(MacroStoreTest, RemovingAMacroWithoutAFileSucceeds) {
  // Nothing has been saved yet, so at this point even the folder is absent.
  EXPECT_NO_THROW(store.remove(Uuid::random()));
  store.save(fetchMacro());
  store.remove(fetchMacro().id);
  EXPECT_TRUE(fileNames(folder).empty());
}

// A file written by hand or by an agent, named otherwise than by its macro's id, must not be
// doubled by a save nor come back after a delete.
TEST_F(MacroStoreTest, AMacroFromAnotherFileNameMovesToItsOwnFileOnSave) {
  writeText(folder / "handmade.json", R"({"name": "No id"})");
  // The same id as the macro's own file name, but in lower case. On a file system that tells case
  // apart, this is a different file and has to go when the macro is saved.
  const std::string lowerCase = "c0ffee00-1111-4222-8333-444455556666.json";
  writeText(folder / lowerCase, fetchMacro().toJson());

  MacroStore::Loaded loaded = store.loadAll();
  ASSERT_EQ(loaded.macros.size(), 2u);
  for (Macro macro : loaded.macros) {
    macro.isPinned = true;
    store.save(macro);
  }
  // "Fetch" sorts before "No id", so macros[1] is the one from handmade.json, which got its id
  // while loading.
  std::vector<std::string> expected{"C0FFEE00-1111-4222-8333-444455556666.json",
                                    loaded.macros[1].id.string() + ".json"};
  // That id is new in each run and may sort before or after C0FFEE00.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(fileNames(folder), expected);

  // A new store knows the macros only from the files. An equal id below therefore proves that the
  // save wrote it down, since a macro without one would get another at this reading.
  MacroStore again(folder);
  MacroStore::Loaded reloaded = again.loadAll();
  EXPECT_TRUE(reloaded.errors.empty());
  ASSERT_EQ(reloaded.macros.size(), 2u);
  EXPECT_EQ(reloaded.macros[1].id, loaded.macros[1].id);
  EXPECT_TRUE(reloaded.macros[1].isPinned);
}

TEST_F(MacroStoreTest, DeletingAMacroRemovesTheFileItCameFromToo) {
  writeText(folder / "from-agent.json", fetchMacro().toJson());
  const Macro macro = store.loadAll().macros.at(0);
  store.remove(macro.id);
  EXPECT_TRUE(fileNames(folder).empty());
  // Loading again shows that the macro doesn't come back from the file it was read from.
  EXPECT_TRUE(store.loadAll().macros.empty());
}

TEST_F(MacroStoreTest, OfTwoFilesHoldingOneMacroTheOwnFileWins) {
  Macro own = fetchMacro();
  Macro copy = fetchMacro();
  copy.name = "Copy";
  // "0-copy.json" is listed before the macro's own file, so a plain rule of first file wins would
  // return "Copy".
  writeText(folder / "0-copy.json", copy.toJson());
  writeText(folder / "C0FFEE00-1111-4222-8333-444455556666.json", own.toJson());
  MacroStore::Loaded loaded = store.loadAll();
  EXPECT_EQ(namesOf(loaded.macros), std::vector<std::string>{"Fetch"});
  // The message is filed under the losing file and names the one that was used.
  EXPECT_EQ(loaded.errors,
            std::vector<std::string>{"0-copy.json: It holds the same macro as "
                                     "\u201CC0FFEE00-1111-4222-8333-444455556666.json\u201D, "
                                     "which was used instead."});

  // Without its own file, the first file listed wins.
  std::filesystem::remove(folder / "C0FFEE00-1111-4222-8333-444455556666.json");
  writeText(folder / "1-other.json", own.toJson());
  loaded = store.loadAll();
  EXPECT_EQ(namesOf(loaded.macros), std::vector<std::string>{"Copy"});
  ASSERT_EQ(loaded.errors.size(), 1u);
  EXPECT_TRUE(loaded.errors[0].starts_with("1-other.json: ")) << loaded.errors[0];
}

// Uses loadAll() as the measure for loadNamed(), which must agree on matches, order and
// duplicates, even where a file's name or its first bytes don't tell which macro it holds.
TEST_F(MacroStoreTest, LoadingByNameGivesWhatLoadingAllGivesOfThatName) {
  Macro own = fetchMacro();
  Macro copy = fetchMacro();
  copy.name = "fetch";
  writeText(folder / "0-copy.json", copy.toJson());  // loses to the own file below
  writeText(folder / "C0FFEE00-1111-4222-8333-444455556666.json", own.toJson());
  // Gives the JSON of the fixture macro under another name and id. The id must be well formed,
  // because the result of parse() is dereferenced unchecked.
  const auto another = [](std::string name, std::string id) {
    Macro macro = fetchMacro();
    macro.name = std::move(name);
    macro.id = *Uuid::parse(id);
    return macro.toJson();
  };
  writeText(folder / "1-upper.json", another("FETCH", "C0FFEE00-1111-4222-8333-000000000001"));
  // ... and loses to its own file under another name, which only its id tells.
  writeText(folder / "C0FFEE00-1111-4222-8333-000000000001.json",
            another("Renamed", "C0FFEE00-1111-4222-8333-000000000001"));
  writeText(folder / "2-other.json", another("Other", "C0FFEE00-1111-4222-8333-000000000002"));
  // Files a glance can't judge are read whole.
  writeText(folder / "3-escaped.json",
            R"({ "id" : "C0FFEE00-1111-4222-8333-000000000003", "n\u0061me" : "Fetch" })");
  writeText(folder / "4-bom.json", "\xEF\xBB\xBF" + another("Fetch", "C0FFEE00-1111-4222-8333-000000000004"));
  writeText(folder / "5-broken.json", R"({ "id" : "C0FFEE00-1111-4222-8333-000000000005", "name" : "Fetch", )");
  writeText(folder / "6-no-id.json", R"({ "name" : "Fetch" })");
  writeText(folder / "7-bad-id.json", R"({ "id" : "nope", "name" : "Fetch" })");

  std::vector<Macro> all = store.loadAll().macros;
  for (const char* name : {"fetch", "FETCH", "Renamed", "Other", "Missing"}) {
    std::vector<Macro> expected;
    for (const Macro& macro : all) {
      if (text::caseInsensitiveEqual(macro.name, name)) expected.push_back(macro);
    }
    std::vector<Macro> named = store.loadNamed(name);
    if (std::string_view(name) == "fetch") {
      // Guards against both lists being wrong in the same way, such as both empty. The two files
      // that lose to an own file, the broken one and the one with a bad id don't count.
      ASSERT_EQ(named.size(), 4u);  // own, escaped, byte order mark, no id
    }
    // The macro without an id gets a new one at each reading.
    for (auto* list : {&named, &expected}) {
      for (Macro& macro : *list) {
        // Ids made up while reading differ between the two loads, so they are blanked in both
        // lists before comparing.
        if (!macro.id.string().starts_with("C0FFEE00")) macro.id = Uuid();
      }
    }
    EXPECT_EQ(named, expected) << name;
  }
}

TEST_F(MacroStoreTest, AFailedSaveThrowsAndLeavesOtherFiles) {
  store.save(fetchMacro());
  Macro blocked = fetchMacro();
  blocked.id = Uuid::random();
  // A folder that isn't empty stands where the macro's file should go, so a file can't be renamed
  // over it.
  std::filesystem::create_directories(folder / (blocked.id.string() + ".json") / "inside");
  EXPECT_THROW(store.save(blocked), BrindletError);
  EXPECT_EQ(readText(folder / "C0FFEE00-1111-4222-8333-444455556666.json"), fixtureText("macro.json"));

  Macro notFinite = fetchMacro();
  // JSON has no way to write NaN. This macro has the id of the one already saved, so the check
  // below shows that the failure came before the good file was touched.
  notFinite.actions[0].params["n"] = Value(std::nan(""));
  EXPECT_THROW(store.save(notFinite), BrindletError);
  EXPECT_EQ(readText(folder / "C0FFEE00-1111-4222-8333-444455556666.json"), fixtureText("macro.json"));
}

}  // namespace
}  // namespace brindlet
