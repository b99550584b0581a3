// The executable as a person or a script meets it: arguments in, printed text and exit status out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <optional>
#include <string>
#include <vector>

#include "actions/system_items.h"
#include "catalogue/registry.h"
#include "cli/cli.h"
#include "cli/run_brindlet.h"
#include "logic/calculator.h"
#include "base/brindlet_error.h"
#include "process/process_runner.h"
#include "support/local_http_server.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using testing::brindlet;
using testing::printed;

// Runs the executable for its help words, for a start without a known command, and for run-action.
// Where it can, a test takes the expected text from the program's own code: cli::usage, the
// registry of actions, or calculatorFailure, which evaluates an expression in the test's process
// and returns the error's description, or an empty text if nothing was thrown. Some tests set
// LD_DEBUG=libs, which makes the dynamic loader report its search for libraries on standard error,
// so they can tell what a run loaded.
std::string calculatorFailure(std::string_view expression) {
  try {
    Calculator::evaluate(expression);
  } catch (const BrindletError& error) {
    return error.description();
  }
  return {};
}

TEST(Command, HelpWordsPrintTheHelpText) {
  for (const char* word : {"help", "--help", "-h"}) {
    SCOPED_TRACE(word);
    // Help that was asked for is a success on standard output. The same text after a bare emit
    // goes to standard error with status 64.
    EXPECT_EQ(brindlet({word}), printed(cli::usage() + "\n", "", 0));
  }
}

TEST(Command, AnyOtherStartIsTheApplicationWhichNeedsADisplay) {
  const std::string line = "Brindlet can't start without a display.\n";
  // Command words must match exactly: neither a capital letter nor a longer word with the same
  // start counts as run-action.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"Run-action"}, {"-psn_0_42"}, {"run-action2", "calculate"}}) {
    // Both display variables are emptied so that the application fails at once and doesn't open on
    // the screen of the person running the tests.
    EXPECT_EQ(brindlet(arguments, {"DISPLAY=", "WAYLAND_DISPLAY="}), printed("", line, 1));
  }
}

TEST(RunAction, WithoutATypeListsTheTypesThatRunOnTheirOwn) {
  const Registry registry = SystemItems::withSystem(std::make_shared<const SystemServices>());
  std::string types;
  for (const ActionDefinition& action : registry.actions()) {
    // Only actions with a run function can be used on their own. Others, such as if and forEach,
    // are left out here and refused by name in the next test.
    if (action.run) types += (types.empty() ? "" : ", ") + action.descriptor.type;
  }
  // The expected list is computed, so it would also match if types were missing from the registry
  // on both sides. These fixed names guard against that.
  EXPECT_THAT(types, HasSubstr("calculate"));
  EXPECT_THAT(types, HasSubstr("http"));
  EXPECT_THAT(types, HasSubstr("keepAwake, showCalendar, createEvent"));
  EXPECT_EQ(
      brindlet({"run-action"}),
      printed("", "Usage: Brindlet run-action <type> [key=value ...]\nTypes: " + types + "\n", 64));
}

TEST(RunAction, RefusesWhatItCannotRun) {
  // An empty type is refused as an unknown one; the list of types appears only when the argument
  // is left out.
  for (const char* type : {"if", "forEach", "noSuchAction", ""}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(brindlet({"run-action", type, "expression=1"}),
              printed("",
                      "\u201C" + std::string(type) +
                          "\u201D isn't an action that can be run on its own\n",
                      64));
  }
  // The expression alone would give 2, but the malformed pair stops the command before it prints
  // any result.
  EXPECT_EQ(brindlet({"run-action", "calculate", "expression=1+1", "flag"}),
            printed("",
                    "Expected key=value, got \u201C"
                    "flag"
                    "\u201D\n",
                    64));
}

TEST(RunAction, PrintsTheOutputsAsOneJsonLine) {
  // The names in the printed object come in alphabetical order, as the three outputs of changeText
  // below show.
  EXPECT_EQ(brindlet({"run-action", "calculate", "expression=1+1"}),
            printed("{\"result\":2}\n", "", 0));
  // A later pair replaces an earlier one; an empty key is passed on like any other.
  EXPECT_EQ(brindlet({"run-action", "calculate", "expression=2*3", "=x", "expression=7%4"}),
            printed("{\"result\":3}\n", "", 0));
  // Settings not given take their defaults; values are typed as they read.
  EXPECT_EQ(brindlet({"run-action", "changeText", "text=  a b  ", "operation=trim"}),
            printed("{\"count\":3,\"found\":true,\"text\":\"a b\"}\n", "", 0));
}

TEST(RunAction, AnActionsFailureIsItsSentenceAndStatusOne) {
  // The arguments are well formed and it is the action that fails, so the status is 1 and not the
  // 64 of a usage error. The missing setting below is treated the same way.
  EXPECT_EQ(brindlet({"run-action", "calculate", "expression=1+"}),
            printed("", calculatorFailure("1+") + "\n", 1));
  EXPECT_EQ(brindlet({"run-action", "calculate"}), printed("",
                                                           "Missing value for \u201C"
                                                           "expression"
                                                           "\u201D\n",
                                                           1));
}

TEST(RunAction, LoadsTheWebModuleOnlyForAWebRequest) {
  testing::LocalHttpServer server;
  // The route is set before the server starts, so it is there for the first request.
  server.routes().Get("/list", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("[1,2]", "application/json");
  });
  server.start();

  const ProcessResult web =
      brindlet({"run-action", "http", "url=" + server.url("/list")}, {"LD_DEBUG=libs"});
  // The answer appears twice: as the text that was received, and parsed, since it is JSON.
  // Standard error is full of the loader's lines here, so it is only searched and not compared
  // whole.
  EXPECT_EQ(web.stdout, "{\"body\":\"[1,2]\",\"json\":[1,2],\"status\":200}\n");
  EXPECT_EQ(web.exitCode, 0);
  EXPECT_THAT(web.stderr, HasSubstr("libbrindlet-curl-http.so"));
  EXPECT_THAT(web.stderr, HasSubstr("libcurl.so"));

  // The counterpart: a calculation must load neither the web module nor the libraries for windows,
  // sound and images.
  const ProcessResult sum =
      brindlet({"run-action", "calculate", "expression=1+1"}, {"LD_DEBUG=libs"});
  EXPECT_EQ(sum.stdout, "{\"result\":2}\n");
  EXPECT_THAT(sum.stderr, Not(HasSubstr("libbrindlet-curl-http")));
  EXPECT_THAT(sum.stderr, Not(HasSubstr("libcurl")));
  EXPECT_THAT(sum.stderr, Not(HasSubstr("libQt")));
  EXPECT_THAT(sum.stderr, Not(HasSubstr("libxcb")));
  EXPECT_THAT(sum.stderr, Not(HasSubstr("libpulse")));
  EXPECT_THAT(sum.stderr, Not(HasSubstr("libbrindlet-images")));
}

TEST(RunAction, SystemActionsCheckTheirSettingsFirst) {
  // Each pair holds the arguments and the one sentence expected for them. The values 0 and 1441
  // lie just outside the allowed 1 to 1440 minutes. The two createEvent cases show the order of
  // checks: the length is refused before a calendar store is looked for.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"keepAwake", "minutes=0"}, "Minutes must be between 1 and 1440"},
      {{"keepAwake", "minutes=1441"}, "Minutes must be between 1 and 1440"},
      {{"music", "command=stop"}, "Unknown music command \u201Cstop\u201D"},
      {{"openURL", "url=example"}, "\u201C" "example" "\u201D isn't a valid URL"},
      {{"openFile", "path=/nonesuch/file"}, "/nonesuch/file doesn't exist"},
      {{"convertImage", "file=/nonesuch/photo.heic"}, "There's no file at /nonesuch/photo.heic"},
      {{"playSound", "sound=file", "file="}, "Choose the sound file to play"},
      {{"playSound", "sound=Nonesuch"}, "Couldn't play the sound \u201CNonesuch\u201D"},
      {{"notification", "onClick=macro", "runMacro=later"}, "Choose the macro to run when it's clicked"},
      {{"showCalendar", "date=someday"},
       "\u201C" "someday" "\u201D isn't a date I understand. Try today, tomorrow or 2026-03-14."},
      {{"createEvent", "title=Call", "start=2026-03-14 09:30", "minutes=0"},
       "The length must be between 1 minute and a week"},
      {{"createEvent", "title=Call", "start=2026-03-14 09:30"},
       "Brindlet can't reach a calendar on this computer: there is no calendar store here for its "
       "calendar steps and triggers."},
      {{"alert"}, "Dialogs can only be shown while the Brindlet app is running."},
  };
  // Without a session bus no calendar store answers (nor is one started for the real home).
  const std::vector<std::string> noBus{"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/brindlet-bus"};
  for (const auto& [arguments, sentence] : cases) {
    std::vector<std::string> command{"run-action"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    SCOPED_TRACE(arguments.front());
    EXPECT_EQ(brindlet(command, noBus), printed("", sentence + "\n", 1));
  }
  // Quitting an app that isn't running is no failure: the output says so, and the status is 0.
  EXPECT_EQ(brindlet({"run-action", "quitApp", "app=org.example.Nonesuch"}), printed("{\"wasRunning\":false}\n", "", 0));
}

TEST(RunAction, LoadsNoDisplayLibraryEvenWithADisplayNamed) {
  // A display is named this time, so a missing display can't be the reason why the desktop
  // libraries stay unloaded.
  const ProcessResult sum =
      brindlet({"run-action", "calculate", "expression=1+1"}, {"LD_DEBUG=libs", "DISPLAY=:99"});
  EXPECT_EQ(sum.stdout, "{\"result\":2}\n");
  EXPECT_THAT(sum.stderr, Not(HasSubstr("libbrindlet-desktop")));
  EXPECT_THAT(sum.stderr, Not(HasSubstr("libxcb")));
  EXPECT_THAT(sum.stderr, Not(HasSubstr("libpulse")));
}

}  // namespace
}  // namespace brindlet
