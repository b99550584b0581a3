/*
 * Runs the script steps and compares their outputs, or the text of their failure, with what is
 * expected. The fixture finds a step's definition in Builtins::scripts() by its type and hands it,
 * with the settings, to the shared test helpers. One test first puts a value into the script
 * through the step's own resolver, and the last calls the output builder directly, with no
 * process.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <string>

#include "builtins/builtins.h"
#include "builtin_steps.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {


const ActionDefinition& script(std::string_view type) { return testing::definitionOf(Builtins::scripts(), type); }

class ScriptActionsTest : public ::testing::Test {
 protected:
  Value::Dict run(std::string_view type, Value::Dict settings) {
    return testing::runStep(context, script(type), std::move(settings));
  }
  // The lambda moves settings away, so it is good for one call only.
  std::string failure(std::string_view type, Value::Dict settings) {
    return testing::failureOf([&] { run(type, std::move(settings)); });
  }

  asio::io_context context;
};

TEST_F(ScriptActionsTest, ShellGivesItsOutputWithoutTheLastLineBreak) {
  EXPECT_EQ(run("shell", {{"script", "  echo hello\n"}}),
            (Value::Dict{{"stdout", "hello"}, {"stderr", ""}, {"exitCode", 0}}));
}

TEST_F(ScriptActionsTest, ANonZeroExitFailsUnlessAskedNotTo) {
  EXPECT_EQ(failure("shell", {{"script", "echo oops >&2; exit 3"}}), "Exited with code 3: oops");
  // With nothing on stderr the message ends after the code, without a colon.
  EXPECT_EQ(failure("shell", {{"script", "exit 4"}}), "Exited with code 4");
  EXPECT_EQ(run("shell", {{"script", "echo oops >&2; exit 3"}, {"failOnError", false}}),
            (Value::Dict{{"stdout", ""}, {"stderr", "oops"}, {"exitCode", 3}}));
  // The setting is converted even though exit 0 would never need it, so a bad value fails on a
  // successful script too.
  EXPECT_EQ(failure("shell", {{"script", "exit 0"}, {"failOnError", "maybe"}}),
            "Can't convert \u201Cmaybe\u201D to true/false");
}

TEST_F(ScriptActionsTest, InputAndWorkingFolder) {
  // With no input given, cat meets the end of its input at once and adds nothing before "end".
  EXPECT_EQ(run("shell", {{"script", "cat; echo end"}})["stdout"], Value("end"));
  EXPECT_EQ(run("shell", {{"script", "tr a-z A-Z"}, {"input", "quiet"}})["stdout"], Value("QUIET"));
  testing::TempDir folder;
  EXPECT_EQ(run("shell", {{"script", "pwd"}, {"directory", folder.path().string()}})["stdout"],
            Value(folder.path().string()));
}

TEST_F(ScriptActionsTest, MissingScriptOrTimeout) {
  // A script of white space only counts as missing.
  EXPECT_EQ(failure("shell", {{"script", " \n "}}), "Missing value for \u201Cscript\u201D");
  EXPECT_EQ(failure("shell", {{"script", "true"}, {"timeout", "soon"}}), "Can't convert \u201Csoon\u201D to a number");
}

TEST_F(ScriptActionsTest, ReferencesInTheScriptArriveAsText) {
  const ActionDefinition& shell = script("shell");
  ASSERT_EQ(shell.resolutions.count("script"), 1u);
  const std::string name = "Q3 report; touch \"pwned\" $(id).pdf";
  // The two references cover a bare and a double-quoted place; the lookup gives the same name for
  // both.
  const Value resolved = shell.resolutions.at("script")("echo {{trigger.name}}; echo \"{{trigger.name}}\"",
                                                       [&name](const Value::Path&) { return Value(name); });
  testing::TempDir folder;
  const Value::Dict outputs = run("shell", {{"script", resolved}, {"directory", folder.path().string()}});
  EXPECT_EQ(outputs.at("stdout"), Value(name + "\n" + name));
  // Had the quotes in the name ended the string, touch would have left a file in this folder,
  // which is the script's working directory.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ScriptActionsTest, AppleScriptAndShortcutsSayAtOnceThatThisComputerHasNone) {
  EXPECT_EQ(failure("appleScript", {{"script", "return 1"}}),
            "AppleScript isn't available on this computer: Linux has no AppleScript.");
  EXPECT_EQ(failure("shortcut", {{"name", "Resize"}, {"input", "x"}}),
            "Shortcuts isn't available on this computer: Linux has no Shortcuts app.");
}

TEST(ScriptOutputs, TrailingLineBreaksGoAndOtherSpaceStays) {
  // The whole run \n\r\n goes, but the space before it stays, so trimming stops at the first
  // character that isn't a line break.
  EXPECT_EQ(Builtins::scriptOutputs({.stdout = "  a \n\r\n", .stderr = "b\n", .exitCode = 1}, false),
            (Value::Dict{{"stdout", "  a "}, {"stderr", "b"}, {"exitCode", 1}}));
}

}  // namespace
}  // namespace brindlet
