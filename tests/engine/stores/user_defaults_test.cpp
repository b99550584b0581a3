/*
 * Exercises the settings store in its two modes. Built from a plain path, UserDefaults shows what
 * other instances wrote to the same file; built from a SavedFile, it reads once, answers from
 * memory and hands its writes to a FileSaver. In the second mode a test must flush the saver
 * before it looks at the file or at the reported outcomes. Both modes move an unreadable file
 * aside under a free name, keep a notice that takeSetAsideNotice gives out once, and refuse a
 * value that JSON can't hold.
 */
#include "stores/user_defaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "stores/file_saver.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

TEST(UserDefaults, StoresTypedValuesInASortedPrettyFile) {
  testing::TempDir dir;
  // Neither config nor Brindlet exists in the fresh temporary folder, so the first set has to
  // create both.
  UserDefaults defaults(dir / "config/Brindlet/defaults.json");
  EXPECT_FALSE(defaults.value("volume").has_value());
  EXPECT_EQ(defaults.numberValue("volume", 0.5), 0.5);

  defaults.set("volume", 0.75);
  defaults.set("name", "Ada");
  defaults.set("AgentsMayReadActivity", true);
  defaults.set("recent", Value::list({"a", 2}));

  EXPECT_EQ(defaults.numberValue("volume"), 0.75);
  EXPECT_EQ(defaults.stringValue("name"), "Ada");
  EXPECT_TRUE(defaults.boolValue("AgentsMayReadActivity"));
  EXPECT_EQ(defaults.value("recent"), Value::list({"a", 2}));
  // A value of another type gives the fallback.
  EXPECT_EQ(defaults.stringValue("volume", "none"), "none");
  // The fallback is true on purpose: a string read as a plain false would otherwise pass
  // unnoticed.
  EXPECT_TRUE(defaults.boolValue("name", true));

  // The whole text is compared, so the sorting, the space before each colon, the two-space indent
  // and the missing final newline are all part of the format. Capitals sort before small letters
  // here, which puts AgentsMayReadActivity first.
  EXPECT_EQ(AtomicFile::read(defaults.file()),
            "{\n  \"AgentsMayReadActivity\" : true,\n  \"name\" : \"Ada\",\n"
            "  \"recent\" : [\n    \"a\",\n    2\n  ],\n  \"volume\" : 0.75\n}");

  defaults.remove("recent");
  // Removing a key that isn't there is no error and leaves the other values as they are.
  defaults.remove("never set");
  EXPECT_FALSE(defaults.value("recent").has_value());
  EXPECT_EQ(defaults.stringValue("name"), "Ada");
}

TEST(UserDefaults, InstancesSeeEachOthersWrites) {
  testing::TempDir dir;
  UserDefaults app(dir / "defaults.json");
  UserDefaults commandLine(dir / "defaults.json");
  app.set("AgentsMayReadActivity", true);
  EXPECT_TRUE(commandLine.boolValue("AgentsMayReadActivity"));
  // This instance was built before the other one wrote. If it saved a stale copy of its own, the
  // activity setting would be lost, which the check two lines down would show.
  commandLine.set("theme", "dark");
  EXPECT_EQ(app.stringValue("theme"), "dark");
  EXPECT_TRUE(app.boolValue("AgentsMayReadActivity"));
  app.remove("AgentsMayReadActivity");
  EXPECT_FALSE(commandLine.boolValue("AgentsMayReadActivity"));
}

// One stray comma must not cost every setting: the file is kept aside, the defaults are used,
// and the person hears of it once.
TEST(UserDefaults, AnUnreadableFileIsMovedAsideAtTheFirstChangeAndToldOnce) {
  // The texts fail in different ways: a doubled comma, valid JSON whose top level is a list
  // instead of an object, and an object cut off before its closing brace are among them.
  for (const std::string original : {"{\"Theme\": \"dark\",, \"Volume\": 3}", "[1, 2]", "{\"a\": 1", ""}) {
    SCOPED_TRACE(original);
    testing::TempDir dir;
    AtomicFile::write(dir / "defaults.json", original);
    UserDefaults hook(dir / "defaults.json");
    // Reading alone gives the fallback; the move aside is checked only after the set that follows.
    EXPECT_FALSE(hook.value("a").has_value());
    hook.set("AgentsLastHeard", 1);
    EXPECT_EQ(AtomicFile::read(dir / "defaults.json.unreadable"), original);
    EXPECT_EQ(hook.numberValue("AgentsLastHeard"), 1);

    // A second instance on the same path gets the notice, so the notice outlives the instance that
    // moved the file. Taking it uses it up, and the setting written in between is untouched.
    UserDefaults app(dir / "defaults.json");
    EXPECT_EQ(app.takeSetAsideNotice(),
              "Your settings couldn't be read, so Brindlet started again from its defaults. The old file "
              "was kept as \u201C" + (dir / "defaults.json.unreadable").string() + "\u201D.");
    EXPECT_EQ(app.takeSetAsideNotice(), std::nullopt);
    EXPECT_EQ(app.numberValue("AgentsLastHeard"), 1);
  }
}

TEST(UserDefaults, AFileThatCantBeReadAtStartIsMovedAsideThenAndKeepsEarlierCopies) {
  testing::TempDir dir;
  // An earlier copy already has the plain name, so the next must become unreadable-2, and the one
  // after that unreadable-3. Overwriting would destroy the only copy of someone's older settings.
  AtomicFile::write(dir / "defaults.json.unreadable", "older");
  AtomicFile::write(dir / "defaults.json", "{,}");
  UserDefaults app(dir / "defaults.json");
  // Here nothing has been set yet: asking for the notice is enough to have the broken file moved.
  const std::optional<std::string> notice = app.takeSetAsideNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_NE(notice->find("defaults.json.unreadable-2"), std::string::npos);
  EXPECT_EQ(AtomicFile::read(dir / "defaults.json.unreadable"), "older");
  EXPECT_EQ(AtomicFile::read(dir / "defaults.json.unreadable-2"), "{,}");
  EXPECT_EQ(app.takeSetAsideNotice(), std::nullopt);
  // The application's store does the same, and writes the fresh file through its saver.
  AtomicFile::write(dir / "defaults.json", "[]");
  auto saver = std::make_shared<FileSaver>();
  UserDefaults cached(SavedFile{.path = dir / "defaults.json", .saver = saver});
  const std::optional<std::string> cachedNotice = cached.takeSetAsideNotice();
  ASSERT_TRUE(cachedNotice.has_value());
  EXPECT_NE(cachedNotice->find("defaults.json.unreadable-3"), std::string::npos);
  EXPECT_EQ(cached.takeSetAsideNotice(), std::nullopt);
  // The fresh file is written through the saver, so it can be relied on only after the flush. It
  // holds an empty object, not the list that was moved aside.
  saver->flush();
  EXPECT_EQ(AtomicFile::read(dir / "defaults.json.unreadable-3"), "[]");
  EXPECT_EQ(AtomicFile::read(dir / "defaults.json"), "{}");
  // A readable or missing file is left alone.
  UserDefaults fresh(dir / "other.json");
  EXPECT_EQ(fresh.takeSetAsideNotice(), std::nullopt);
  // Asking for the notice must not create a file where there was none.
  EXPECT_FALSE(fs::exists(dir / "other.json"));
}

// The application's one store: read once, answered from memory, each change told to its
// listener and written through the saver as the command line's store writes it.
TEST(UserDefaults, TheApplicationsStoreAnswersFromMemoryAndWritesThroughTheSaver) {
  testing::TempDir dir;
  AtomicFile::write(dir / "app.json", "{\"volume\": 0.5, \"gone\": 1}");
  // Both files start out alike, so that the same changes made through the two kinds of store can
  // be compared byte for byte at the end.
  AtomicFile::write(dir / "cli.json", "{\"volume\": 0.5, \"gone\": 1}");
  // The writer reads this flag when a write runs, not when it is queued. Each time the flag flips,
  // the saver has just been flushed, so no earlier write can see the new value.
  bool failing = false;
  auto saver = std::make_shared<FileSaver>([&](const std::filesystem::path& path, std::string_view text) {
    if (failing) throw BrindletError::message("The disk is full");
    FileSaver::atomicWriter()(path, text);
  });
  std::vector<std::optional<std::string>> outcomes;  // on the saver's thread
  UserDefaults app(SavedFile{.path = dir / "app.json",
                             .saver = saver,
                             .done = [&](const std::optional<std::string>& failure) { outcomes.push_back(failure); }});
  UserDefaults commandLine(dir / "cli.json");
  std::vector<std::string> changed;
  app.setOnChange([&](const std::string& key) { changed.push_back(key); });

  // What another process writes later is not read again.
  AtomicFile::write(dir / "app.json", "{\"volume\": 1}");
  // The file now says 1, while memory still holds the 0.5 read at the start.
  EXPECT_EQ(app.numberValue("volume"), 0.5);

  for (UserDefaults* store : {&app, &commandLine}) {
    store->set("volume", 0.75);
    store->set("name", "Ada");
    store->remove("never set");
    store->remove("gone");
    // NaN has no JSON form, so set throws. The checks below show that the key then has no value
    // and that the listener wasn't called.
    EXPECT_THROW(store->set("broken", NAN), BrindletError);
  }
  EXPECT_EQ(app.numberValue("volume"), 0.75);
  EXPECT_EQ(app.stringValue("name"), "Ada");
  EXPECT_FALSE(app.value("gone").has_value());
  EXPECT_FALSE(app.value("broken").has_value());
  // Only real changes are reported, in the order they were made: removing a key that was never set
  // and the refused value leave no entry.
  EXPECT_EQ(changed, (std::vector<std::string>{"volume", "name", "gone"}));
  saver->flush();
  // Equal files also show that the app's write replaced what the other process had put there,
  // since the store writes its whole state from memory.
  EXPECT_EQ(AtomicFile::read(dir / "app.json"), AtomicFile::read(dir / "cli.json"));

  // A write that fails is heard of through the saver; the value stays in memory and the next
  // change writes it too.
  failing = true;
  app.set("theme", "dark");
  saver->flush();
  // outcomes is filled on the saver's thread, so it is read only after a flush. A failed write
  // reports its message, a good one reports nullopt.
  EXPECT_EQ(outcomes.back(), "The disk is full");
  EXPECT_EQ(app.stringValue("theme"), "dark");
  failing = false;
  app.set("volume", 1);
  saver->flush();
  EXPECT_EQ(outcomes.back(), std::nullopt);
  // A new store reads the file from disk. It finds the theme although only volume was set after
  // the failure, because the later write carried the full state.
  EXPECT_EQ(UserDefaults(dir / "app.json").stringValue("theme"), "dark");
}

TEST(UserDefaults, AFailedSetLeavesTheFileAsItWas) {
  testing::TempDir dir;
  UserDefaults defaults(dir / "defaults.json");
  defaults.set("kept", "yes");
  // The file already holds a good value, so the refusal has to come before anything on disk is
  // replaced.
  EXPECT_THROW(defaults.set("broken", NAN), BrindletError);
  EXPECT_EQ(defaults.stringValue("kept"), "yes");
  EXPECT_FALSE(defaults.value("broken").has_value());
}

TEST(UserDefaults, TheActivitySettingIsOffUntilSetAndLivesInTheConfigFolder) {
  UserDefaults defaults;
  // Without a path the store uses the application's own file. Nothing here writes, so the last
  // check also shows that reading a setting doesn't create that file.
  EXPECT_EQ(defaults.file(), AppInfo::userDefaultsFile());
  EXPECT_FALSE(defaults.boolValue(AppInfo::agentsMayReadActivityKey));
  EXPECT_FALSE(fs::exists(defaults.file()));
}

}  // namespace
}  // namespace brindlet
