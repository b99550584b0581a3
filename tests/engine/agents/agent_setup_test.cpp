// The hook entries in Claude Code's settings and Codex's configuration, as pure transforms.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "agents/agent_setup.h"
#include "base/brindlet_error.h"

namespace brindlet {
namespace {

using AgentSetup::Status;
using Json = nlohmann::json;

constexpr std::string_view exe = "/usr/bin/brindlet";
const std::string invalidJson = "Claude Code's settings file isn't valid JSON, so it has been left alone";

std::string failure(const std::function<void()>& edit) {
  try {
    edit();
  } catch (const BrindletError& error) {
    return error.description();
  }
  return "(no failure)";
}

Json entryFor(std::string_view command) {
  return Json{{"hooks", Json::array({Json{{"type", "command"}, {"command", command}}})}};
}

std::string settingsWith(const Json& notification, const Json& stop) {
  Json hooks = Json::object();
  if (!notification.is_null()) hooks["Notification"] = notification;
  if (!stop.is_null()) hooks["Stop"] = stop;
  return Json{{"hooks", hooks}}.dump();
}

TEST(AgentSetup, CommandAndLineQuoteThePathForTheirShellAndToml) {
  EXPECT_EQ(AgentSetup::claudeCommand("/usr/bin/brindlet"), "'/usr/bin/brindlet' agent-hook claude");
  EXPECT_EQ(AgentSetup::claudeCommand("/opt/it's/brindlet"), "'/opt/it'\\''s/brindlet' agent-hook claude");
  EXPECT_EQ(AgentSetup::codexLine("/usr/bin/brindlet"),
            R"(notify = ["/usr/bin/brindlet", "agent-hook", "codex"])");
  EXPECT_EQ(AgentSetup::codexLine(R"(/opt/a"b\c)"), R"(notify = ["/opt/a\"b\\c", "agent-hook", "codex"])");
  EXPECT_EQ(AgentSetup::codexLine("/opt/a\nb"), R"(notify = ["/opt/a\u000Ab", "agent-hook", "codex"])")
      << "a line break in the path cannot start a line of its own";
}

TEST(AgentSetup, ClaudeStatusCountsOurCurrentEntries) {
  const std::string current = AgentSetup::claudeCommand(exe);
  const std::string old = AgentSetup::claudeCommand("/old/brindlet");
  const Json one = Json::array({entryFor(current)});
  struct Case {
    std::optional<std::string> settings;
    Status status;
  };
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
    EXPECT_EQ(AgentSetup::claudeStatus(c.settings, exe), c.status) << c.settings.value_or("(none)");
  }
}

TEST(AgentSetup, ClaudeInstallingReplacesOurEntriesAndKeepsEverythingElse) {
  const std::string fresh = AgentSetup::claudeInstalling(std::nullopt, exe);
  EXPECT_EQ(fresh, AgentSetup::claudeInstalling("  \n", exe));
  EXPECT_EQ(fresh.back(), '\n');
  const Json ours = Json::array({entryFor(AgentSetup::claudeCommand(exe))});
  EXPECT_EQ(Json::parse(fresh), (Json{{"hooks", {{"Notification", ours}, {"Stop", ours}}}}));
  EXPECT_EQ(AgentSetup::claudeInstalling(fresh, exe), fresh) << "installing twice changes nothing";
  EXPECT_EQ(AgentSetup::claudeStatus(fresh, exe), Status::setUp());

  // An entry holding our command beside another is dropped whole; other elements stay in order.
  Json mixed = entryFor("echo one");
  mixed["hooks"].push_back({{"type", "command"}, {"command", "'/old' agent-hook claude"}});
  const std::string before = settingsWith(Json::array({"not an object", mixed, entryFor("echo two")}), nullptr);
  const Json after = Json::parse(AgentSetup::claudeInstalling(before, exe));
  EXPECT_EQ(after["hooks"]["Notification"],
            Json::array({"not an object", entryFor("echo two"), entryFor(AgentSetup::claudeCommand(exe))}));

  // nlohmann alone would stop at a NUL and drop what follows it.
  const std::vector<std::string> invalid = {"[]", "\"text\"", "{\"a\":", "{\"a\":1}}",
                                           std::string("{\"a\":1}\0garbage", 15), std::string("{\"a\":\0 1}", 9),
                                           "{\"a\": --5}", "{\"a\": 012345678901234567890}"};
  for (const std::string& bad : invalid) {
    EXPECT_EQ(failure([&] { AgentSetup::claudeInstalling(bad, exe); }), invalidJson) << bad;
    EXPECT_EQ(failure([&] { AgentSetup::claudeRemoving(bad); }), invalidJson) << bad;
  }
}

TEST(AgentSetup, IntegersBeyondSixtyFourBitsKeepTheirDigits) {
  const std::string settings =
      R"({"big": 123456789012345678901234567890, "low": -99999999999999999999, "max": 18446744073709551615,)"
      R"( "list": [2.5, 7], "text": "12345678901234567890123 \"x\" [9]"})";
  const std::string removed = AgentSetup::claudeRemoving(settings);
  EXPECT_EQ(removed,
            "{\n  \"big\": 123456789012345678901234567890,\n  \"list\": [\n    2.5,\n    7\n"
            "  ],\n  \"low\": -99999999999999999999,\n  \"max\": 18446744073709551615,\n"
            "  \"text\": \"12345678901234567890123 \\\"x\\\" [9]\"\n}\n");
  EXPECT_EQ(AgentSetup::claudeRemoving(removed), removed);
}

TEST(AgentSetup, ClaudeRemovingDropsOurEntriesAndWhatTheyLeaveEmpty) {
  const Json ours = Json::array({entryFor(AgentSetup::claudeCommand(exe))});
  EXPECT_EQ(Json::parse(AgentSetup::claudeRemoving(settingsWith(ours, ours))), Json::object());

  Json settings = Json::parse(settingsWith(Json::array({entryFor("echo")}), ours));
  settings["hooks"]["PreToolUse"] = Json::array({entryFor("check")});
  settings["model"] = "opus";
  const Json removed = Json::parse(AgentSetup::claudeRemoving(settings.dump()));
  EXPECT_EQ(removed, (Json{{"model", "opus"},
                           {"hooks",
                            {{"Notification", Json::array({entryFor("echo")})},
                             {"PreToolUse", Json::array({entryFor("check")})}}}}));
  EXPECT_EQ(AgentSetup::claudeRemoving(R"({"b":1,"a":{"hooks":2}})"),
            "{\n  \"a\": {\n    \"hooks\": 2\n  },\n  \"b\": 1\n}\n")
      << "a file without hooks is only put in the sorted layout";
}

TEST(AgentSetup, CodexStatusFindsOnlyTheTopLevelNotifyLine) {
  const std::string line = AgentSetup::codexLine(exe);
  const std::string conflict =
      "Codex is already set to notify another program (notify = [\"terminal-notifier\"]). It can "
      "only notify one, so this has been left alone.";
  struct Case {
    std::optional<std::string> config;
    Status status;
  };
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
  EXPECT_EQ(AgentSetup::codexInstalling("model = \"x\"\n[tui]\nnotify = 1\n", exe),
            line + "\nmodel = \"x\"\n[tui]\nnotify = 1\n");
  EXPECT_EQ(AgentSetup::codexInstalling("a = 1\n  notify=[\"/old\", \"agent-hook\", \"codex\"]\nb = 2", exe),
            "a = 1\n" + line + "\nb = 2");
  const std::string installed = "a = 1\n" + line + "\n";
  EXPECT_EQ(AgentSetup::codexInstalling(installed, exe), installed);
  const std::string other = "notify = [\"terminal-notifier\"]\na = 1\n";
  EXPECT_NE(failure([&] { AgentSetup::codexInstalling(other, exe); }).find("another program"),
            std::string::npos);

  EXPECT_EQ(AgentSetup::codexRemoving(installed), "a = 1\n");
  EXPECT_EQ(AgentSetup::codexRemoving(other), other);
  EXPECT_EQ(AgentSetup::codexRemoving(std::nullopt), "");
}

}  // namespace
}  // namespace brindlet
