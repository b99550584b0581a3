// The hook entries in Claude Code's settings and Codex's configuration, as pure transforms.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "agents/agent_setup.h"
#include "engine/base/failure_text.h"

namespace brindlet {
namespace {

using AgentSetup::Status;
using testing::failureOf;
using Json = nlohmann::json;

// The path treated as the current one; an entry of ours that names any other path counts as
// outdated.
constexpr std::string_view exe = "/usr/bin/brindlet";
// Installing and removing must both refuse with exactly this sentence, so the tests compare the
// whole text.
const std::string invalidJson = "Claude Code's settings file isn't valid JSON, so it has been left alone";

// Builds one element of an event's list: an object whose own "hooks" array holds a single command.
// The inner array is spelled with Json::array because nlohmann reads a bare brace list of
// string-keyed pairs as an object.
Json entryFor(std::string_view command) {
  return Json{{"hooks", Json::array({Json{{"type", "command"}, {"command", command}}})}};
}

// A null argument leaves that event's key out altogether, which differs from giving it an empty
// list. With both null the result is {"hooks":{}}.
std::string settingsWith(const Json& notification, const Json& stop) {
  Json hooks = Json::object();
  if (!notification.is_null()) hooks["Notification"] = notification;
  if (!stop.is_null()) hooks["Stop"] = stop;
  return Json{{"hooks", hooks}}.dump();
}

// The Claude command is run by a shell, while the Codex line is read as TOML, so the same path
// needs two kinds of escaping.
TEST(AgentSetup, CommandAndLineQuoteThePathForTheirShellAndToml) {
  EXPECT_EQ(AgentSetup::claudeCommand("/usr/bin/brindlet"), "'/usr/bin/brindlet' agent-hook claude");
  // Nothing can be escaped inside single quotes, so the quote in it's closes the quoted part, adds
  // \' and opens it again: it'\''s.
  EXPECT_EQ(AgentSetup::claudeCommand("/opt/it's/brindlet"), "'/opt/it'\\''s/brindlet' agent-hook claude");
  EXPECT_EQ(AgentSetup::codexLine("/usr/bin/brindlet"),
            R"(notify = ["/usr/bin/brindlet", "agent-hook", "codex"])");
  // In a TOML basic string the double quote and the backslash each need a backslash in front, so
  // a"b\c becomes a\"b\\c.
  EXPECT_EQ(AgentSetup::codexLine(R"(/opt/a"b\c)"), R"(notify = ["/opt/a\"b\\c", "agent-hook", "codex"])");
  EXPECT_EQ(AgentSetup::codexLine("/opt/a\nb"), R"(notify = ["/opt/a\u000Ab", "agent-hook", "codex"])")
      << "a line break in the path cannot start a line of its own";
}

// The status depends on how many entries of ours are present and which path they name, under both
// events together.
TEST(AgentSetup, ClaudeStatusCountsOurCurrentEntries) {
  const std::string current = AgentSetup::claudeCommand(exe);
  const std::string old = AgentSetup::claudeCommand("/old/brindlet");
  const Json one = Json::array({entryFor(current)});
  struct Case {
    std::optional<std::string> settings;
    Status status;
  };
  // Being set up takes one current entry under Notification and one under Stop. One event alone,
  // an old path, or the current entry twice under each event gives outdated, which installing can
  // mend. Missing, blank, unparsable or wrongly shaped settings read as not set up instead of
  // raising a failure, unlike in claudeInstalling.
  const std::vector<Case> cases = {
      {std::nullopt, Status::notSetUp()},
      {" \n\t", Status::notSetUp()},
      {"[1]", Status::notSetUp()},
      {"{not json", Status::notSetUp()},
      {R"({"hooks":[]})", Status::notSetUp()},
      {settingsWith(Json::array({entryFor("echo hi")}), nullptr), Status::notSetUp()},
      {settingsWith(one, one), Status::setUp()},
      {settingsWith(one, nullptr), Status::outdated()},
      {settingsWith(Json::array({entryFor(old)}), Json::array({entryFor(old)})), Status::outdated()},
      {settingsWith(Json::array({entryFor(current), entryFor(current)}),
                    Json::array({entryFor(current), entryFor(current)})),
       Status::outdated()},
  };
  for (const Case& c : cases) {
    // The settings text is printed on failure, since the rows have no names; "(none)" stands for a
    // missing file.
    EXPECT_EQ(AgentSetup::claudeStatus(c.settings, exe), c.status) << c.settings.value_or("(none)");
  }
}

TEST(AgentSetup, ClaudeInstallingReplacesOurEntriesAndKeepsEverythingElse) {
  const std::string fresh = AgentSetup::claudeInstalling(std::nullopt, exe);
  // A file holding only white space is treated like a missing one, although an empty text is not
  // valid JSON.
  EXPECT_EQ(fresh, AgentSetup::claudeInstalling("  \n", exe));
  EXPECT_EQ(fresh.back(), '\n');
  const Json ours = Json::array({entryFor(AgentSetup::claudeCommand(exe))});
  // Both sides are compared as parsed values, so the layout doesn't matter here. The extra
  // parentheses stop the macro from splitting the brace list at its commas.
  EXPECT_EQ(Json::parse(fresh), (Json{{"hooks", {{"Notification", ours}, {"Stop", ours}}}}));
  // Compared as text, not as JSON: a second install must not even change the layout.
  EXPECT_EQ(AgentSetup::claudeInstalling(fresh, exe), fresh) << "installing twice changes nothing";
  EXPECT_EQ(AgentSetup::claudeStatus(fresh, exe), Status::setUp());

  // Only our command leaves an entry it shares with the person's own; other elements stay in order.
  Json mixed = entryFor("say done");
  mixed["matcher"] = "idle_prompt";
  // This element now holds two commands, the person's and ours. Ours names '/old', so an entry is
  // recognised without its path matching the current one or ending in the program's name.
  mixed["hooks"].push_back({{"type", "command"}, {"command", "'/old' agent-hook claude"}});
  // What must remain of the shared element: the matcher and the person's command, with only our
  // command gone.
  Json theirs = entryFor("say done");
  theirs["matcher"] = "idle_prompt";
  // The plain string is not a hook entry at all, yet it has to survive in its place.
  const std::string before = settingsWith(Json::array({"not an object", mixed, entryFor("echo two")}), nullptr);
  const Json after = Json::parse(AgentSetup::claudeInstalling(before, exe));
  // The old command is taken out of the shared element and the current one is added as an element
  // of its own at the end, so three elements become four.
  EXPECT_EQ(after["hooks"]["Notification"],
            Json::array({"not an object", theirs, entryFor("echo two"), entryFor(AgentSetup::claudeCommand(exe))}));
  // Removing does the same clean-up without the added element, so the three remain in their order.
  EXPECT_EQ(Json::parse(AgentSetup::claudeRemoving(before))["hooks"]["Notification"],
            Json::array({"not an object", theirs, entryFor("echo two")}));
  EXPECT_EQ(Json::parse(AgentSetup::claudeInstalling(R"({"hooks": null, "a": 1})", exe)),
            (Json{{"a", 1}, {"hooks", {{"Notification", ours}, {"Stop", ours}}}}))
      << "a null holds nothing to keep";

  // Hooks of another shape are the person's too: installing says so and writes nothing.
  struct Shape {
    std::string settings;
    std::string problem;
  };
  // The first two rows have the wrong type for the whole "hooks" value, a list and a text; the
  // third has an object where one event needs a list. Replacing any of them would lose what the
  // person wrote, and the sentence names the value at fault.
  const std::vector<Shape> shapes = {
      {R"({"hooks": [{"Stop": []}]})",
       "Claude Code's settings file has a \u201Chooks\u201D value that isn't an object, so it has been left alone"},
      {R"({"hooks": "say done"})",
       "Claude Code's settings file has a \u201Chooks\u201D value that isn't an object, so it has been left alone"},
      {R"({"hooks": {"Stop": {"command": "say done"}}})",
       "Claude Code's settings file has a \u201CStop\u201D hook value that isn't a list, so it has been left alone"},
  };
  for (const Shape& shape : shapes) {
    EXPECT_EQ(failureOf([&] { AgentSetup::claudeInstalling(shape.settings, exe); }), shape.problem) << shape.settings;
  }

  // nlohmann alone would stop at a NUL and drop what follows it.
  const std::vector<std::string> invalid = {"[]", "\"text\"", "{\"a\":", "{\"a\":1}}",
                                           std::string("{\"a\":1}\0garbage", 15), std::string("{\"a\":\0 1}", 9),
                                           "{\"a\": --5}", "{\"a\": 012345678901234567890}"};
  // The two texts with a NUL are built with explicit lengths, because a string made from the
  // literal alone would end at the NUL: {"a":1} is 7 bytes, the NUL 1 and garbage 7, which makes
  // 15. The last two rows hold malformed numbers, one of them 21 digits long with a leading zero,
  // so keeping long numbers exact must not let bad ones through.
  for (const std::string& bad : invalid) {
    EXPECT_EQ(failureOf([&] { AgentSetup::claudeInstalling(bad, exe); }), invalidJson) << bad;
    EXPECT_EQ(failureOf([&] { AgentSetup::claudeRemoving(bad); }), invalidJson) << bad;
  }
}

// nlohmann reads an integer outside the 64-bit range as a double, which keeps only about 17
// digits. Rewriting the person's file that way would silently change the number.
TEST(AgentSetup, IntegersBeyondSixtyFourBitsKeepTheirDigits) {
  // The largest unsigned 64-bit value sits next to numbers beyond the range on both sides. The
  // text holds a long run of digits, escaped quotes and a bracket, so a search for long numbers
  // that lost track of where strings end would damage it.
  const std::string settings =
      R"({"big": 123456789012345678901234567890, "low": -99999999999999999999, "max": 18446744073709551615,)"
      R"( "list": [2.5, 7], "text": "12345678901234567890123 \"x\" [9]"})";
  const std::string removed = AgentSetup::claudeRemoving(settings);
  // The keys come out sorted because nlohmann keeps objects in an ordered map, so "list" moves
  // ahead of "low". The layout uses two spaces and ends in a line feed.
  EXPECT_EQ(removed,
            "{\n  \"big\": 123456789012345678901234567890,\n  \"list\": [\n    2.5,\n    7\n"
            "  ],\n  \"low\": -99999999999999999999,\n  \"max\": 18446744073709551615,\n"
            "  \"text\": \"12345678901234567890123 \\\"x\\\" [9]\"\n}\n");
  // The output is its own fixed point: a second pass meets the long numbers again and must write
  // the same bytes.
  EXPECT_EQ(AgentSetup::claudeRemoving(removed), removed);
}

// A person's text may happen to look like the mark used for long numbers, and must then still come
// back as a text.
TEST(AgentSetup, TextsThatLookLikeTheLongNumbersMarkStayTexts) {
  for (const std::string& text : {std::string(R"(\u0001brindlet-exact-number: 88888888888888888  )"),
                                  std::string(R"(\u0001brindlet-exact-number-0:88888888888888888888)"),
                                  std::string(R"(\u0001\u0062rindlet-exact-number-0:1)")}) {
    // The real long number beside the text makes sure that the handling of long numbers is at work
    // in this file.
    const std::string settings = R"({"note": ")" + text + R"(", "big": 123456789012345678901234567890})";
    const std::string installed = AgentSetup::claudeInstalling(settings, exe);
    const Json read = Json::parse(installed);
    EXPECT_EQ(read["note"], Json::parse("\"" + text + "\"")) << text;
    // Searched for in the text, because parsing it with nlohmann would already have rounded the
    // number.
    EXPECT_NE(installed.find("\"big\": 123456789012345678901234567890"), std::string::npos) << installed;
    EXPECT_EQ(AgentSetup::claudeInstalling(installed, exe), installed) << "a second install changes nothing";
  }
}

TEST(AgentSetup, ClaudeRemovingDropsOurEntriesAndWhatTheyLeaveEmpty) {
  const Json ours = Json::array({entryFor(AgentSetup::claudeCommand(exe))});
  // The emptied lists go, then the "hooks" object that held them, which leaves {} and no empty
  // shells.
  EXPECT_EQ(Json::parse(AgentSetup::claudeRemoving(settingsWith(ours, ours))), Json::object());

  // Stop holds only our entry, so its key must vanish, while Notification keeps the person's echo.
  Json settings = Json::parse(settingsWith(Json::array({entryFor("echo")}), ours));
  // An event that we never write to must come through untouched.
  settings["hooks"]["PreToolUse"] = Json::array({entryFor("check")});
  settings["model"] = "opus";
  const Json removed = Json::parse(AgentSetup::claudeRemoving(settings.dump()));
  EXPECT_EQ(removed, (Json{{"model", "opus"},
                           {"hooks",
                            {{"Notification", Json::array({entryFor("echo")})},
                             {"PreToolUse", Json::array({entryFor("check")})}}}}));
  // This "hooks" lies inside "a", so it is not the top-level one and its value 2 is no reason to
  // refuse.
  EXPECT_EQ(AgentSetup::claudeRemoving(R"({"b":1,"a":{"hooks":2}})"),
            "{\n  \"a\": {\n    \"hooks\": 2\n  },\n  \"b\": 1\n}\n")
      << "a file without hooks is only put in the sorted layout";
}

// In TOML a key belongs to the table whose header stands above it, so the same line can be ours or
// not depending on its place.
TEST(AgentSetup, CodexStatusFindsOnlyTheTopLevelNotifyLine) {
  const std::string line = AgentSetup::codexLine(exe);
  // The sentence quotes the other program's line without its indentation; the row that expects it
  // starts with two spaces.
  const std::string conflict =
      "Codex is already set to notify another program (notify = [\"terminal-notifier\"]). It can "
      "only notify one, so this has been left alone.";
  struct Case {
    std::optional<std::string> config;
    Status status;
  };
  // After [tui] the very same line belongs to that table and doesn't count, and "notifications"
  // only begins like the key. White space around the line makes no difference, and neither do
  // missing spaces around the equals sign: the old path is still recognised as ours.
  const std::vector<Case> cases = {
      {std::nullopt, Status::notSetUp()},
      {"model = \"x\"\n", Status::notSetUp()},
      {"[tui]\n" + line + "\n", Status::notSetUp()},
      {"notifications = true\n", Status::notSetUp()},
      {"model = \"x\"\n\t" + line + "  \n", Status::setUp()},
      {R"(notify=["/old/brindlet", "agent-hook", "codex"])", Status::outdated()},
      {"  notify = [\"terminal-notifier\"]\n", Status::conflict(conflict)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AgentSetup::codexStatus(c.config, exe), c.status) << c.config.value_or("(none)");
  }
}

TEST(AgentSetup, CodexInstallingAndRemovingEditOneLine) {
  const std::string line = AgentSetup::codexLine(exe);
  EXPECT_EQ(AgentSetup::codexInstalling(std::nullopt, exe), line + "\n");
  EXPECT_EQ(AgentSetup::codexInstalling("", exe), line + "\n");
  // The new line goes to the very top, because after [tui] it would become a key of that table.
  // The notify = 1 in there is neither a conflict nor something to replace.
  EXPECT_EQ(AgentSetup::codexInstalling("model = \"x\"\n[tui]\nnotify = 1\n", exe),
            line + "\nmodel = \"x\"\n[tui]\nnotify = 1\n");
  // A line of ours is replaced where it stands, without its indentation, and the last line still
  // ends without a line feed.
  EXPECT_EQ(AgentSetup::codexInstalling("a = 1\n  notify=[\"/old\", \"agent-hook\", \"codex\"]\nb = 2", exe),
            "a = 1\n" + line + "\nb = 2");
  const std::string installed = "a = 1\n" + line + "\n";
  EXPECT_EQ(AgentSetup::codexInstalling(installed, exe), installed);
  const std::string other = "notify = [\"terminal-notifier\"]\na = 1\n";
  // Installing must refuse here, because replacing the line would switch off the program the
  // person chose.
  EXPECT_NE(failureOf([&] { AgentSetup::codexInstalling(other, exe); }).find("another program"),
            std::string::npos);

  // The line goes together with its line break, so no blank line stays behind.
  EXPECT_EQ(AgentSetup::codexRemoving(installed), "a = 1\n");
  // Removing leaves another program's line alone and, unlike installing, raises no failure.
  EXPECT_EQ(AgentSetup::codexRemoving(other), other);
  EXPECT_EQ(AgentSetup::codexRemoving(std::nullopt), "");
}

// Files whose notify key hides from a line-by-line search, or whose lookalike isn't one.
TEST(AgentSetup, CodexEditsOnlyTheTopLevelNotifyKeyAndKeepsEveryOtherByte) {
  // The comparisons below are on whole texts, so an unexpected change to any byte of a row's file
  // shows up.
  const std::string line = AgentSetup::codexLine(exe);
  const std::string old = R"(notify = ["/old/brindlet", "agent-hook", "codex"])";
  const std::string bom = "\xEF\xBB\xBF";
  const std::string otherProgram = "another program";
  const std::string notToml = "isn't valid TOML, so it has been left alone";
  struct Case {
    // Printed when a row fails, since the configs are hard to tell apart.
    std::string name;
    std::string config;
    std::string installed;  // empty: refused with a sentence holding `refusal`
    // The empty defaults let a row end early. A row that sets `removed` has to write an empty
    // refusal before it.
    std::string refusal{};
    std::string removed{};  // empty: the same as the config
  };
  // TOML treats notify, "notify" and 'notify' as the same key, while [tui] inside a multi-line
  // string is no header. A byte order mark must stay first, so the line goes in behind it. An
  // added line takes the file's own ending, here CR LF. Replacing ours covers the whole value,
  // even over several lines, and takes a comment after it along.
  const std::vector<Case> cases = {
      {"a quoted key", "\"notify\" = [\"terminal-notifier\"]\n", "", otherProgram},
      {"a literal key", "model = \"x\"\n'notify' = [\"terminal-notifier\"]\n", "", otherProgram},
      {"a notify table", "[notify]\ncommand = \"x\"\n", "", otherProgram},
      {"a multi-line string with a header-like line before it",
       "about = \"\"\"\n[tui]\n\"\"\"\nnotify = [\"terminal-notifier\"]\n", "", otherProgram},
      {"ours after a multi-line string with a header-like line",
       "about = '''\n[tui]\n'''\n" + old + "\n[tui]\nx = 1\n",
       "about = '''\n[tui]\n'''\n" + line + "\n[tui]\nx = 1\n", "", "about = '''\n[tui]\n'''\n[tui]\nx = 1\n"},
      {"a notify line inside a multi-line string", "about = \"\"\"\n" + old + "\n\"\"\"\n",
       line + "\nabout = \"\"\"\n" + old + "\n\"\"\"\n"},
      {"a byte order mark", bom + "model = \"x\"\n", bom + line + "\nmodel = \"x\"\n"},
      {"a byte order mark before ours", bom + old + "\nmodel = \"x\"\n", bom + line + "\nmodel = \"x\"\n", "",
       bom + "model = \"x\"\n"},
      {"CR LF lines and a comment after ours", "a = 1\r\n" + old + " # mine\r\nb = 2\r\n",
       "a = 1\r\n" + line + "\r\nb = 2\r\n", "", "a = 1\r\nb = 2\r\n"},
      {"CR LF lines without ours", "a = 1\r\n", line + "\r\na = 1\r\n"},
      {"ours over several lines", "notify = [\n  \"/old\",\n  \"agent-hook\",\n  \"codex\",\n]\nb = 2",
       line + "\nb = 2", "", "b = 2"},
      {"two notify keys", old + "\nnotify = [\"x\"]\n", "", notToml},
      {"a value cut short", "a = \"\n", "", notToml},
      {"bytes that aren't UTF-8", "a = \"\xFF\"\n", "", notToml},
      {"characters beyond ASCII in a comment and a string", "# caf\u00E9 \u2615\nmodel = \"\u00E9\uFEC0\"\n",
       line + "\n# caf\u00E9 \u2615\nmodel = \"\u00E9\uFEC0\"\n"},
      {"a character beyond ASCII where a space may stand", "a = 1\u00E9\n", "", notToml},
      {"a character beyond ASCII before the first key", "\uFEC0c = 1\n", "", notToml},
  };
  // An accepted row makes a full round: install, check the status, then remove from the installed
  // text.
  for (const Case& c : cases) {
    if (c.installed.empty()) {
      EXPECT_NE(failureOf([&] { AgentSetup::codexInstalling(c.config, exe); }).find(c.refusal), std::string::npos)
          << c.name;
    } else {
      EXPECT_EQ(AgentSetup::codexInstalling(c.config, exe), c.installed) << c.name;
      EXPECT_EQ(AgentSetup::codexStatus(c.installed, exe), Status::setUp()) << c.name;
      // If the config had no line of ours, removing must restore it byte for byte: "a = 1\r\n"
      // gains one line and loses it again. If it had one, that line is gone afterwards, so the row
      // states the result itself.
      EXPECT_EQ(AgentSetup::codexRemoving(c.installed), c.removed.empty() ? c.config : c.removed) << c.name;
    }
  }
  // The key is quoted as the file spells it, with its quotation marks, so the person can find it.
  EXPECT_EQ(AgentSetup::codexStatus("\"notify\" = [\"terminal-notifier\"]\n", exe),
            Status::conflict("Codex is already set to notify another program (\"notify\" = "
                             "[\"terminal-notifier\"]). It can only notify one, so this has been left alone."));
  const std::string accented = "/home/jos\u00E9/brindlet";
  // The path must survive being written and read back; otherwise a fresh install would at once be
  // reported as outdated.
  EXPECT_EQ(AgentSetup::codexStatus(AgentSetup::codexInstalling(std::nullopt, accented), accented), Status::setUp());
  // For the same broken text the status only says not set up, while removing refuses, because it
  // would have to rewrite the file.
  EXPECT_EQ(AgentSetup::codexStatus("a = \"\n", exe), Status::notSetUp());
  EXPECT_NE(failureOf([&] { AgentSetup::codexRemoving("a = \"\n"); }).find(notToml), std::string::npos);
}

}  // namespace
}  // namespace brindlet
