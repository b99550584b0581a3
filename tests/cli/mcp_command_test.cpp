// `brindlet mcp`: JSON-RPC lines on standard input, answer lines on standard output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/sandbox.h"
#include "model/json.h"
#include "text/text.h"

namespace brindlet {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::printed;

// The answers, one parsed value per line.
std::vector<Value> answers(const ProcessResult& result) {
  std::vector<Value> lines;
  for (std::string_view line : text::splitLines(result.stdout)) {
    // The text after the last line break can be an empty piece, which isn't JSON and must not
    // reach the parser.
    if (!line.empty()) lines.push_back(json::parse(line));
  }
  return lines;
}

// Takes a tools/list answer that holds a result, as the look-ups are followed without a check. The
// names keep the server's order, which the tests compare.
std::vector<std::string> toolNames(const Value& answer) {
  std::vector<std::string> names;
  for (const Value& tool : *answer.find("result")->find("tools")->listPayload()) {
    names.push_back(tool.find("name")->stringValue());
  }
  return names;
}

// `brindlet mcp` in the sandbox reading what the shell script prints, as it prints it.
ProcessResult servedFrom(const testing::Sandbox& sandbox, const std::string& script) {
  // env -i starts from an empty environment, so the server sees the sandbox's variables and none
  // of the caller's.
  std::vector<std::string> command = {"-i"};
  for (std::string& variable : sandbox.environment()) command.push_back(std::move(variable));
  // The parentheses send the output of the whole script, not just its last command, into the pipe.
  // The pipe stays open while the script sleeps or moves files, so one server process lives
  // through all the steps. The exit code is the server's, as the last command of the pipe.
  command.insert(command.end(), {"/bin/sh", "-c", "(" + script + ") | " BRINDLET_BINARY_DIR "/app/brindlet mcp"});
  asio::io_context context;
  return testing::runCoroutine(
      context, ProcessRunner().run("/usr/bin/env", std::move(command), std::nullopt, 60, std::nullopt, {}));
}

// The tools listed whatever macros there are, in the server's order. The macros' own run tools
// come after these nine.
const std::vector<std::string> authoringToolNames = {
    "describe", "check_macro", "dry_run_macro", "list_macros", "get_macro",
    "macro_activity", "find_app", "proposal_status", "propose_macro"};

TEST(McpCommand, EmptyInputEndsAtOnce) {
  testing::Sandbox sandbox;
  EXPECT_EQ(sandbox.run({"mcp"}, ""), printed("", "", 0));
}

TEST(McpCommand, EveryLineEndingCountsAndBlankLinesGetNoAnswer) {
  testing::Sandbox sandbox;
  // The input mixes CRLF, LF and a lone CR as line endings, with an empty line and one of spaces
  // between. The ping without an id is a notification in JSON-RPC and gets no answer. The last
  // ping has no line ending at all and is still answered when the input ends.
  const ProcessResult result = sandbox.run(
      {"mcp", "ignored"},
      "{\"method\":\"ping\",\"id\":1}\r\n\n   \r{\"method\":\"ping\",\"id\":2}\r{\"method\":\"ping\",\"id\":3}\n"
      "{\"method\":\"ping\"}\n{\"method\":\"ping\",\"id\":4}");
  EXPECT_EQ(result, printed("{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n"
                            "{\"id\":2,\"jsonrpc\":\"2.0\",\"result\":{}}\n"
                            "{\"id\":3,\"jsonrpc\":\"2.0\",\"result\":{}}\n"
                            "{\"id\":4,\"jsonrpc\":\"2.0\",\"result\":{}}\n",
                            "", 0));
}

TEST(McpCommand, ALineOverTheLimitGetsAnErrorAndTheLoopGoesOn) {
  testing::Sandbox sandbox;
  // 16u << 20 is 16,777,216, so the letters alone exceed 16 MB by one, before the JSON around them
  // is counted.
  const std::string huge = "{\"method\":\"ping\",\"id\":9,\"x\":\"" + std::string((16u << 20) + 1, 'a') + "\"}";
  // The long line comes twice: once ended by CRLF, which must count as a single ending, and once
  // cut off by the end of the input. The ping between them shows that reading picks up again at
  // the next line.
  const ProcessResult result = sandbox.run(
      {"mcp"}, "{\"method\":\"ping\",\"id\":1}\n" + huge + "\r\n{\"method\":\"ping\",\"id\":2}\n" + huge);
  // The error carries a null id, not the 9 in the long line, since a skipped message's id isn't
  // known. -32600 is JSON-RPC's code for an invalid request.
  EXPECT_EQ(result, printed("{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n"
                            "{\"error\":{\"code\":-32600,\"message\":\"The message is longer than 16 MB, the "
                            "most this server reads; it was skipped\"},\"id\":null,\"jsonrpc\":\"2.0\"}\n"
                            "{\"id\":2,\"jsonrpc\":\"2.0\",\"result\":{}}\n"
                            "{\"error\":{\"code\":-32600,\"message\":\"The message is longer than 16 MB, the "
                            "most this server reads; it was skipped\"},\"id\":null,\"jsonrpc\":\"2.0\"}\n",
                            "", 0));
}

TEST(McpCommand, IdentifiesItself) {
  testing::Sandbox sandbox;
  const auto lines = answers(sandbox.run({"mcp"}, R"({"method":"initialize","id":1,"params":{}})"));
  ASSERT_EQ(lines.size(), 1u);
  const Value& result = *lines[0].find("result");
  const Value& info = *result.find("serverInfo");
  EXPECT_EQ(*info.find("name"), Value("brindlet"));
  EXPECT_EQ(*info.find("title"), Value("Brindlet"));
  // Checks only that some version is given, so the test needn't change with the version.
  ASSERT_TRUE(info.find("version")->isString());
  EXPECT_FALSE(info.find("version")->stringValue().empty());
  EXPECT_THAT(result.find("instructions")->stringValue(),
              ::testing::StartsWith("Brindlet runs automations (\"macros\") on this computer:"));
}

TEST(McpCommand, RunToolsForMacrosAgentsMayRun) {
  testing::Sandbox sandbox;
  // Returns the macro, id included, so that a caller can change it and save it again under the
  // same id.
  auto add = [&](std::string name, bool allowed, bool enabled, std::string id) {
    Macro macro;
    macro.name = std::move(name);
    macro.allowsAgents = allowed;
    macro.isEnabled = enabled;
    macro.id = *Uuid::parse(id);
    sandbox.save(macro);
    return macro;
  };
  // Each of these two fails one condition, the first the permission and the second the switch, so
  // neither may appear in the list.
  add("Not allowed", false, true, "00000000-0000-4000-8000-000000000001");
  add("Switched off", true, false, "00000000-0000-4000-8000-000000000002");
  // Saved out of order and with mixed capitals: the list must put apple before Backup and Zebra,
  // which sorting by byte value wouldn't.
  add("Zebra", true, true, "00000000-0000-4000-8000-000000000003");
  add("apple", true, true, "00000000-0000-4000-8000-000000000004");
  add("Backup", true, true, "A1B20000-0000-4000-8000-000000000005");
  // The second macro of the same name needs a tool name of its own, so it gets the first four
  // digits of its id in small letters: C3D4 gives run_backup_c3d4.
  add("Backup", true, true, "C3D40000-0000-4000-8000-000000000006");
  Macro inputs = add("Café au lait", true, true, "00000000-0000-4000-8000-000000000007");
  // Only two of these four become properties in the schema below. "with milk" is left out, and the
  // repeated "size" appears once, with the default 5 of its first entry.
  inputs.inputs = {{.name = "size", .defaultValue = 5}, {.name = "with milk"}, {.name = "size"}, {.name = "note"}};
  sandbox.save(inputs);

  const auto lines = answers(sandbox.run({"mcp"}, R"({"method":"tools/list","id":1})"));
  ASSERT_EQ(lines.size(), 1u);
  std::vector<std::string> expected = authoringToolNames;
  for (const char* name : {"run_apple", "run_backup", "run_backup_c3d4", "run_caf_au_lait", "run_zebra"}) {
    expected.push_back(name);
  }
  EXPECT_EQ(toolNames(lines[0]), expected);
  // Index 12 follows the nine authoring tools, run_apple and the two backup tools.
  const Value& cafe = (*lines[0].find("result")->find("tools")->listPayload())[12];
  EXPECT_EQ(*cafe.find("inputSchema"),
            json::parse(R"({"additionalProperties":false,"type":"object","properties":{)"
                        R"("note":{"type":"string","description":"Text."},)"
                        R"("size":{"type":"string","description":"Defaults to \u201C5\u201D."}}})"));
  // The title keeps the macro's real name, while in the tool name the é and the space after it
  // shrink to one underscore.
  EXPECT_EQ(cafe.find("title")->stringValue(), "Run \u201CCaf\u00E9 au lait\u201D");
  EXPECT_EQ(*cafe.find("annotations")->find("readOnlyHint"), Value(false));
}

TEST(McpCommand, ToolCallsReachTheCommands) {
  testing::Sandbox sandbox;
  Macro open;
  open.name = "Open";
  open.allowsAgents = true;
  sandbox.save(open);
  // The line breaks stand in ordinary literals between the raw ones, because a raw string would
  // pass \n on as two characters and run the requests together.
  const auto lines = answers(sandbox.run(
      {"mcp"},
      R"({"method":"tools/call","id":1,"params":{"name":"describe","arguments":{"types":["wait","nope"]}}})"
      "\n"
      R"({"method":"tools/call","id":2,"params":{"name":"describe","arguments":{"types":["nope"]}}})"
      "\n"
      R"({"method":"tools/call","id":3,"params":{"name":"macro_activity","arguments":{"name":"Open"}}})"
      "\n"
      R"({"method":"tools/call","id":4,"params":{"name":"run_open","arguments":{"x":"1"}}})"
      "\n"
      R"({"method":"tools/call","id":5,"params":{"name":"find_app","arguments":{}}})"
      "\n"
      R"({"method":"tools/call","id":6,"params":{"name":"list_macros"}})"));
  ASSERT_EQ(lines.size(), 6u);
  // Pairs an answer's first text with its error flag. A tool's refusal arrives as a normal result
  // with isError set, not as a JSON-RPC error, so both parts need checking.
  auto content = [&](std::size_t i) {
    const Value& result = *lines[i].find("result");
    return std::make_pair((*result.find("content")->listPayload())[0].find("text")->stringValue(),
                          *result.find("isError")->boolPayload());
  };
  // One known type is enough for success: the unknown one is only mentioned at the end. With
  // nothing but unknown types, the same sentence becomes an error.
  EXPECT_THAT(content(0).first, HasSubstr("## Action `wait`"));
  EXPECT_THAT(content(0).first, ::testing::EndsWith("\nThere's no trigger, condition or action of type \u201Cnope\u201D."));
  EXPECT_FALSE(content(0).second);
  EXPECT_EQ(content(1), std::make_pair(std::string("There's no trigger, condition or action of type \u201Cnope\u201D."), true));
  // Letting agents run a macro doesn't let them read its activity: this macro has allowsAgents set
  // and is still refused.
  EXPECT_THAT(content(2).first, HasSubstr("hasn't allowed agents to read"));
  EXPECT_TRUE(content(2).second);
  // The sandbox has no running copy of the program to pass the macro to. The stray argument "x"
  // isn't what the answer complains about.
  EXPECT_EQ(content(3), std::make_pair(std::string("Brindlet isn't running, so nothing can be run."), true));
  EXPECT_EQ(content(4), std::make_pair(std::string("Give the name as \"name\"."), true));
  // This call has no "arguments" at all, which is accepted because the tool requires none.
  EXPECT_EQ(content(5), std::make_pair(open.id.string() + "  on   Open\n", false));
}

// An argument a tool's schema requires, left out or misspelt, is named in the refusal rather
// than read as empty; arguments the tool doesn't know are left to it.
TEST(McpCommand, ACallWithoutAnArgumentItRequiresIsRefusedNamingIt) {
  testing::Sandbox sandbox;
  Macro keyNote;
  keyNote.name = "Key Note";
  sandbox.save(keyNote);
  // Each text begins with the value of "name" and leaves the params object open. The loop puts
  // {"name": before it and }} after it, which closes params and then the request. The last case
  // has no arguments object at all.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("get_macro","arguments":{"macro":"Key Note"})", "Give the name as \"name\"."},
      {R"("macro_activity","arguments":{"limit":3})", "Give the name as \"name\"."},
      {R"("proposal_status","arguments":{"id":"p1"})", "Give the proposal as \"proposal\"."},
      {R"("check_macro","arguments":{"draft":{}})", "Give the macro as \"macro\"."},
      {R"("propose_macro")", "Give the macro as \"macro\"."},
  };
  std::string input;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    input += R"({"method":"tools/call","id":)" + std::to_string(i) + R"(,"params":{"name":)" + cases[i].first + "}}\n";
  }
  // The opposite case: the required name is there beside an unknown "x", and the call must
  // succeed.
  input += R"({"method":"tools/call","id":9,"params":{"name":"get_macro","arguments":{"name":"Key Note","x":1}}})";
  const auto lines = answers(sandbox.run({"mcp"}, input));
  ASSERT_EQ(lines.size(), cases.size() + 1);
  // Answers are matched to cases by position, so this relies on the server answering in the order
  // of the requests.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    const Value& result = *lines[i].find("result");
    EXPECT_EQ((*result.find("content")->listPayload())[0].find("text")->stringValue(), cases[i].second);
    EXPECT_EQ(*result.find("isError")->boolPayload(), true);
  }
  const Value& found = *lines.back().find("result");
  EXPECT_THAT((*found.find("content")->listPayload())[0].find("text")->stringValue(), HasSubstr("\"Key Note\""));
  EXPECT_EQ(*found.find("isError")->boolPayload(), false);
}

// Reading a macro's runs and rehearsing a shell step go through the tools' shared state (the
// registry, the macros read), which the server holds until the input ends: the session must
// end with nothing released twice.
TEST(McpCommand, ASessionReadingRunsAndRehearsingAShellStepEndsCleanly) {
  testing::Sandbox sandbox;
  // Without these settings the run history is refused, as the test of tool calls above shows, and
  // the session would never get as far as reading it.
  sandbox.write(sandbox.configHome() / "Brindlet" / "defaults.json",
                R"({"AgentsMayReadActivity": true, "AgentsMayProposeScripts": true})");
  Macro broken;
  broken.name = "Broken";
  sandbox.save(broken);
  // The entry is tied to the macro by its id, so the macro has to exist before this text is put
  // together.
  sandbox.write(sandbox.support() / "activity.json",
                R"({"entries":[{"date":"2026-12-24T17:26:18Z","id":"79FA08B4-CD68-4E9A-95D7-2FC829B05A98",)"
                R"("macroID":")" + broken.id.string() + R"(","macroName":"Broken","seconds":0.5,)"
                R"("status":"failed","error":"oops","steps":[],"times":1,"trigger":"Manual"}]})");
  const ProcessResult result = sandbox.run(
      {"mcp"},
      R"({"method":"tools/call","id":1,"params":{"name":"macro_activity","arguments":{"name":"Broken"}}})"
      "\n"
      R"({"method":"tools/call","id":2,"params":{"name":"dry_run_macro","arguments":{"macro":)"
      R"({"name":"Greet","actions":[{"type":"shell","name":"greet","params":{"script":"echo hi"}}]}}}})");
  // A double release at the end would typically abort the process, after both answers are already
  // written. It would show in the exit code or on standard error, so these are checked before the
  // answers.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.stderr, "");
  const auto lines = answers(result);
  ASSERT_EQ(lines.size(), 2u);
  auto text = [&](std::size_t i) {
    return (*lines[i].find("result")->find("content")->listPayload())[0].find("text")->stringValue();
  };
  EXPECT_THAT(text(0), HasSubstr("FAILED. oops"));
  // "Would:" marks a rehearsal: the step is described with its script, not run.
  EXPECT_THAT(text(1), HasSubstr("- greet: Would: Run Shell Script (Script: echo hi"));
}

// The server keeps the macros it read: each list must still show the folder as it is then,
// whether a file was added, changed in place, replaced by renaming or removed.
TEST(McpCommand, EachListShowsTheMacrosAsTheyAreNow) {
  testing::Sandbox sandbox;
  Macro late;
  late.name = "Late";
  late.allowsAgents = true;
  // The three versions wait outside the Macros folder, so the server doesn't see them until the
  // script puts them there. They share one id and so one file name, which makes every change hit
  // the same path.
  sandbox.write(sandbox.dataHome() / "late.json", late.toJson());
  late.name = "Later";
  sandbox.write(sandbox.dataHome() / "later.json", late.toJson());
  late.name = "Latest";
  sandbox.write(sandbox.dataHome() / "latest.json", late.toJson());
  const std::string macro = "\"$XDG_DATA_HOME/Brindlet/Macros/" + late.id.string() + ".json\"";
  // The pause gives the server time to answer before the script touches the folder again. Without
  // it, a request could be answered from the state after the next step. \\n reaches printf as \n,
  // which prints the line break that ends the request.
  const std::string list = "printf '{\"method\":\"tools/list\",\"id\":1}\\n'; sleep 0.3; ";
  // The steps differ in what the file system shows. Redirecting cat rewrites the same file,
  // leaving its inode and the folder's entries alone, while mv over it puts another file under the
  // old name. Noticing only one kind of change would leave an old name in a list.
  const std::string script =
      list + "mkdir -p \"$XDG_DATA_HOME/Brindlet/Macros\"; mv \"$XDG_DATA_HOME/late.json\" " + macro + "; " +
      list + "cat \"$XDG_DATA_HOME/later.json\" > " + macro + "; " +
      list + "mv \"$XDG_DATA_HOME/latest.json\" " + macro + "; " +
      list + "rm " + macro + "; " + list;
  const ProcessResult result = servedFrom(sandbox, script);
  const auto lines = answers(result);
  ASSERT_EQ(lines.size(), 5u) << result.stderr;
  EXPECT_EQ(toolNames(lines[0]), authoringToolNames);
  // Run tools follow the authoring tools, so with a single macro its tool is the last name.
  EXPECT_EQ(toolNames(lines[1]).back(), "run_late");
  EXPECT_EQ(toolNames(lines[2]).back(), "run_later");
  EXPECT_EQ(toolNames(lines[3]).back(), "run_latest");
  EXPECT_EQ(toolNames(lines[4]), authoringToolNames);
}

// The macros' shared look-up follows the folder: a name is found once its macro is added, and
// no longer once it is renamed or removed.
TEST(McpCommand, LookUpsByNameSeeTheMacrosAsTheyAreNow) {
  testing::Sandbox sandbox;
  sandbox.setDefault("AgentsMayReadActivity", "true");
  Macro late;
  late.name = "Late";
  sandbox.write(sandbox.dataHome() / "late.json", late.toJson());
  late.name = "Later";
  sandbox.write(sandbox.dataHome() / "later.json", late.toJson());
  // One request per name is saved as a file, so the script can print it with cat instead of
  // quoting JSON for the shell.
  for (const std::string name : {"Late", "Later"}) {
    const Value request(Value::Dict{
        {"jsonrpc", "2.0"},
        {"id", 1},
        {"method", "tools/call"},
        {"params", Value::dict({{"name", "dry_run_macro"},
                                {"arguments", Value::dict({{"macro", json::parse(R"({"name":"D","triggers":[],
                                   "actions":[{"type":"setVariable","name":"set1","params":{"name":"x","value":"1"}}]})")},
                                                           {"last_event_of", name}})}})}});
    // The line break ends the request, so the server can answer while the pipe is still open.
    sandbox.write(sandbox.dataHome() / (name + ".request"), request.jsonString() + "\n");
  }
  const std::string macro = "\"$XDG_DATA_HOME/Brindlet/Macros/" + late.id.string() + ".json\"";
  const auto ask = [](const std::string& name) { return "cat \"$XDG_DATA_HOME/" + name + ".request\"; sleep 0.3; "; };
  // Asks for Late before the file is there, after it is moved in and after its content becomes
  // Later, then for Later before and after the file is removed. That makes five requests, all with
  // id 1, so the answers are told apart by order.
  const std::string script =
      ask("Late") + "mkdir -p \"$XDG_DATA_HOME/Brindlet/Macros\"; mv \"$XDG_DATA_HOME/late.json\" " + macro + "; " +
      ask("Late") + "cat \"$XDG_DATA_HOME/later.json\" > " + macro + "; " + ask("Late") + ask("Later") + "rm " +
      macro + "; " + ask("Later");
  const ProcessResult result = servedFrom(sandbox, script);
  std::vector<std::string> texts;
  for (const Value& answer : answers(result)) {
    texts.push_back(answer.find("result")->find("content")->listPayload()->front().find("text")->stringValue());
  }
  // This ending proves that the name was found: the look-up succeeded and only a past event is
  // lacking. A failed look-up says that there's no such macro, so the two sentences tell the
  // states apart without any macro having run.
  const std::string untriggered = " yet, so there's no real event to use.";
  EXPECT_EQ(texts, (std::vector<std::string>{"There's no macro called \u201CLate\u201D.",
                                             "Nothing has triggered \u201CLate\u201D" + untriggered,
                                             "There's no macro called \u201CLate\u201D.",
                                             "Nothing has triggered \u201CLater\u201D" + untriggered,
                                             "There's no macro called \u201CLater\u201D."}))
      << result.stderr;
}

}  // namespace
}  // namespace brindlet
