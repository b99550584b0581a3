// watch as a script meets it: the media line first, then the events, until the time is up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <optional>
#include <string>
#include <vector>

#include "process/process_runner.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

using ::testing::MatchesRegex;

ProcessResult brindletWatch(std::vector<std::string> words) {
  std::vector<std::string> command = {BRINDLET_BINARY_DIR "/app/brindlet", "watch"};
  command.insert(command.end(), words.begin(), words.end());
  asio::io_context context;
  return testing::runCoroutine(context, ProcessRunner().run("/usr/bin/env", std::move(command),
                                                           std::nullopt, 60, std::nullopt, {}));
}

TEST(Watch, AZeroOrNegativeTimePrintsTheMediaLineAndEnds) {
  // The last value is above zero but so short that the run still has to end with the media line
  // alone.
  for (const char* seconds : {"0", "-3", "1e-9"}) {
    SCOPED_TRACE(seconds);
    // The unknown word must neither stop the command nor draw a complaint, as the checks on stderr
    // and the exit status show.
    const ProcessResult result = brindletWatch({"window", seconds, "unknown-word"});
    // MatchesRegex has to match the whole output, so an event printed after the media line would
    // fail here. The output's name may be empty but can't contain a newline.
    EXPECT_THAT(result.stdout,
                MatchesRegex("camera in use: (true|false), microphone in use: (true|false), "
                             "sound output: [^\n]*\n"));
    EXPECT_EQ(result.stderr, "");
    EXPECT_EQ(result.exitCode, 0);
  }
}

}  // namespace
}  // namespace brindlet
