// Links and files opened with the application wait, by kind, until their handler is set.
#include <gtest/gtest.h>

#include "core/application/external_events.h"

namespace brindlet {
namespace {

// The handlers are set in a different order from the one the links came in, so the result shows
// the grouping: both runs come out first, although the second was opened last, then the import,
// then the event that was opened first. Order is kept only within a kind.
TEST(ExternalEvents, EachKindWaitsInOrderForItsHandlerThenGoesStraightThrough) {
  const Uuid first = Uuid::random();
  const Uuid second = Uuid::random();
  ExternalEvents events;
  // Four of the six reach a handler: the upper-case .BRINDLET and the https address leave no trace
  // in the list.
  events.open({"brindlet://emit/backup.finished?files=3", "brindlet://run/" + first.string(),
               "file:///home/me/Shared%20macro.brindlet", "file:///home/me/loud.BRINDLET",
               "https://example.com/a.brindlet", "brindlet://run/" + second.string() + "?size=2"});

  std::vector<std::string> seen;
  events.setRunHandler([&](PluginProtocol::RunRequest run) { seen.push_back("run " + run.macroID.string()); });
  events.setImportHandler([&](std::filesystem::path file) { seen.push_back("import " + file.string()); });
  events.setHandler([&](PluginEventMessage message) { seen.push_back("event " + message.plugin + "." + message.event); });
  EXPECT_EQ(seen, (std::vector<std::string>{"run " + first.string(), "run " + second.string(),
                                            "import /home/me/Shared macro.brindlet", "event backup.finished"}));

  // Clearing first shows that setting a handler used up what had waited, as only the new event
  // appears.
  seen.clear();
  events.open({"brindlet://emit/backup.started", "nonsense"});
  EXPECT_EQ(seen, std::vector<std::string>{"event backup.started"});
}

}  // namespace
}  // namespace brindlet
