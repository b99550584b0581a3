// Plugin actions carried out here, against real programs.
#include "plugins/plugin_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/brindlet_error.h"
#include "engine/base/failure_text.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::TempDir;

// Runs plugin commands and links through real programs such as /bin/sh, and checks the outputs,
// the failure sentences and how values are filled into arguments, shell code and URLs. runCommand
// drives the coroutine to its end on its own io_context, commandFailure turns its error into text,
// and printed keeps just the "stdout" output. The fixture below writes a small script that takes
// the place of the link opener and records its arguments in a file, so a test sees both what was
// returned and what was handed over.
Value::Dict runCommand(std::vector<std::string> words, Value::Dict params = {}) {
  asio::io_context io;
  return testing::runCoroutine(io, PluginCommand::run(std::make_shared<ProcessRunner>(), std::move(words), std::move(params), 10, {}));
}

// The lambda moves words and params out, so it can be called just once.
std::string commandFailure(std::vector<std::string> words, Value::Dict params = {}) {
  return testing::failureOf([&] { runCommand(std::move(words), std::move(params)); });
}

std::string printed(std::vector<std::string> words, Value::Dict params) {
  return runCommand(std::move(words), std::move(params)).at("stdout").stringValue();
}

TEST(PluginCommand, EachWordIsOneArgumentWithItsValuesFilledIn) {
  EXPECT_EQ(printed({"/bin/echo", "--name={{name}}"}, {{"name", Value("Ann Lee")}}), "--name=Ann Lee");
  EXPECT_EQ(printed({"/bin/echo", "--name={{name}}"}, {{"name", Value()}}), "--name=");
  // Values become text by kind: a list turns into JSON, an empty word stays as an empty argument,
  // and a backslash before the braces keeps {{n}} as it is written.
  EXPECT_EQ(PluginCommand::arguments({"{{n}}", "{{f}}", "{{b}}", "{{l}}", "", "\\{{n}}"},
                                     {{"n", Value(3)}, {"f", Value(2.5)}, {"b", Value(true)},
                                      {"l", Value::list({Value(1), Value("a")})}}),
            (std::vector<std::string>{"3", "2.5", "true", "[1,\"a\"]", "", "{{n}}"}));
  // A name without a value is an error, unlike the null value above, which fills in as nothing. A
  // dotted name gets the same sentence.
  EXPECT_EQ(commandFailure({"/bin/echo", "{{trigger.name}}"}), "Unknown variable \u201Ctrigger.name\u201D");
  EXPECT_EQ(commandFailure({"/bin/echo", "{{missing}}"}), "Unknown variable \u201Cmissing\u201D");
}

TEST(PluginCommand, ExitStatusAndOutputs) {
  // Standard error, without its final line break, becomes the failure sentence and hides both the
  // exit code and standard output. The next case has no such text and falls back to the code.
  EXPECT_EQ(commandFailure({"/bin/sh", "-c", "echo 'it broke' >&2; echo out; exit 3"}), "it broke");
  EXPECT_EQ(commandFailure({"/bin/sh", "-c", "exit 4"}), "The plugin's command exited with code 4");
  EXPECT_EQ(commandFailure({}), "The plugin's command is empty");
  EXPECT_THAT(commandFailure({"/no/such/program"}), ::testing::StartsWith("Couldn't start /no/such/program"));
  // With exit status 0, text on standard error is no failure. The printed object gives "count",
  // and "stdout" holds the same text with both trailing line breaks removed.
  EXPECT_EQ(runCommand({"/bin/sh", "-c", "echo warn >&2; printf '{\"count\":2}\\n\\n'"}),
            (Value::Dict{{"count", Value(2)}, {"stdout", Value("{\"count\":2}")}}));
}

// Only a JSON object is spread into outputs; an array or a quoted string stays plain text. An
// object's own "stdout" member wins over the printed text.
TEST(PluginCommand, OutputsFromStandardOutput) {
  const struct {
    const char* stdout;
    Value::Dict outputs;
  } cases[] = {
      {"", {{"stdout", Value("")}}},
      {"plain\n", {{"stdout", Value("plain")}}},
      {"{\"count\":2,\"stdout\":\"mine\"}", {{"count", Value(2)}, {"stdout", Value("mine")}}},
      {"[1,2]\n", {{"stdout", Value("[1,2]")}}},
      {"\"quoted\"", {{"stdout", Value("\"quoted\"")}}},
  };
  for (const auto& c : cases) EXPECT_EQ(PluginCommand::outputs(c.stdout), c.outputs) << c.stdout;
}

// The word after -c is code: values reach it as quoted literals and never run.
TEST(PluginCommand, ValuesInsideShellCodeArePrintedAndRunNothing) {
  // Each value holds a touch of this path, so the file would appear if one of them ran as code.
  TempDir folder;
  const std::string pwned = (folder / "pwned").string();
  const std::vector<std::string> values = {
      "'; touch " + pwned + "; echo '",
      "$(touch " + pwned + ")",
      "`touch " + pwned + "` \"x\" \\ ${HOME} %s -n \u00E9t\u00E9",
      "line one\ntouch " + pwned,
  };
  // The placeholder stands bare, inside double quotes and inside single quotes, and the shell is
  // also reached through env and with flags grouped as -ec. Each form must give back the exact
  // value.
  const std::vector<std::vector<std::string>> commands = {
      {"/bin/sh", "-c", "printf '%s' {{v}}"},
      {"/bin/dash", "-ec", "printf '%s' \"{{v}}\""},
      {"/bin/sh", "-c", "printf '%s' 'quoted: {{v}}'"},
      {"/usr/bin/env", "LC_ALL=C", "bash", "-c", "printf '%s' {{v}}"},
      {"/bin/zsh", "-f", "-c", "print -rn -- \"{{v}}\""},
  };
  for (const std::string& value : values) {
    for (const auto& command : commands) {
      SCOPED_TRACE(command.back() + " with " + value);
      const std::string expected = command.back().find("quoted: ") != std::string::npos
                                       ? "quoted: " + value
                                       : value;
      EXPECT_EQ(printed(command, {{"v", Value(value)}}), expected);
    }
  }
  // A word after the code is a plain argument.
  EXPECT_EQ(printed({"/bin/sh", "-c", "printf '%s' \"$1\"", "sh", "{{v}}"}, {{"v", Value(values[0])}}),
            values[0]);
  EXPECT_FALSE(std::filesystem::exists(pwned));
}

class PluginOpenTest : public ::testing::Test {
 protected:
  // An opener that notes what it was given and exits with `status`.
  std::string opener(int status) {
    const auto path = folder / ("opener" + std::to_string(status));
    // "$*" joins the arguments with spaces and printf adds no line break, so opened() can be
    // compared exactly. The temporary stream closes at the end of this statement, before the
    // script is run.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s' \"$*\" > '" << (folder / "opened").string()
                        << "'\nexit " << status << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
  }

  Value::Dict open(const std::string& link, Value::Dict params, const std::string& openerPath) {
    asio::io_context io;
    return testing::runCoroutine(io, PluginCommand::open(std::make_shared<ProcessRunner>(), link, std::move(params), {}, openerPath));
  }

  // A missing file reads as an empty string.
  std::string opened() {
    std::ifstream in(folder / "opened");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempDir folder;
};

TEST_F(PluginOpenTest, OpensTheLinkWithValuesPercentEncoded) {
  // The link's own & still separates its parameters, while the & and / inside the value become %26
  // and %2F. The accented letters and ~ stay as they are.
  const Value::Dict outputs = open("myapp://do?q={{q}}&x=1", {{"q", Value("a b&c/\u00E9t\u00E9~")}}, opener(0));
  EXPECT_EQ(outputs, (Value::Dict{{"url", Value("myapp://do?q=a%20b%26c%2F\u00E9t\u00E9~&x=1")}}));
  EXPECT_EQ(opened(), "myapp://do?q=a%20b%26c%2F\u00E9t\u00E9~&x=1");
}

TEST_F(PluginOpenTest, Failures) {
  try {
    open("myapp://do", {}, opener(1));
    ADD_FAILURE();
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "Nothing could open myapp://do");
  }
  // The opener that exits with 1 has already written this file, so it must go before the last
  // check can show that nothing was started.
  std::filesystem::remove(folder / "opened");
  try {
    // The value is encoded before the link is checked, so the sentence shows no%20scheme.
    open("{{x}}/path", {{"x", Value("no scheme")}}, opener(0));
    ADD_FAILURE();
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "\u201Cno%20scheme/path\u201D isn't a valid URL");
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "opened")) << "nothing is started for a bad link";
}

TEST(PluginCommand, AppleScriptFailsAtOnce) {
  asio::io_context io;
  try {
    testing::runCoroutine(io, PluginCommand::appleScript("beep", {}, 10, {}));
    ADD_FAILURE();
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "AppleScript isn't available on this computer: Linux has no AppleScript.");
  }
}

}  // namespace
}  // namespace brindlet
