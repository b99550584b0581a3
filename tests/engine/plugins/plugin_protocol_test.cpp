// Plugin messages and the emit and run links.
#include "plugins/plugin_protocol.h"

#include <gtest/gtest.h>

#include <string>

#include "model/macro.h"

namespace brindlet {
namespace {

TEST(PluginProtocol, NamesAndTypes) {
  EXPECT_EQ(PluginProtocol::request("backup"), "brindlet.plugin.request.backup");
  EXPECT_EQ(PluginProtocol::triggerType("backup", "finished"), "plugin:backup.finished");
  EXPECT_EQ(PluginProtocol::actionType("backup", "start"), "plugin:backup.start");
}

// Scheme and host ignore case, and a slash at the end or a dot at the start of the path is
// dropped. Query text that reads as a number becomes one, so 007 gives 7 and 1e3 gives 1000, but
// TRUE and inf stay text. Names keep their case, a-b is left out, the last x wins, and a plus sign
// is not a space.
TEST(PluginProtocol, EmitLinks) {
  using Payload = Value::Dict;
  const struct {
    const char* link;
    std::optional<PluginEventMessage> message;
  } cases[] = {
      {"brindlet://emit/backup.finished", PluginEventMessage{"backup", "finished", Payload{}}},
      {"BRINDLET://Emit/backup.finished/", PluginEventMessage{"backup", "finished", Payload{}}},
      {"brindlet://emit/.backup.finished", PluginEventMessage{"backup", "finished", Payload{}}},
      {"brindlet://emit/backup.finished?files=120&ok=true&OK=TRUE&n=007&e=1e3&bare&a-b=1&x=1&x=2"
       "&note=all%20good+now&inf=inf",
       PluginEventMessage{"backup", "finished",
                          Payload{{"files", Value(120)}, {"ok", Value(true)}, {"OK", Value("TRUE")},
                                  {"n", Value(7)}, {"e", Value(1000)}, {"bare", Value("")},
                                  {"x", Value(2)}, {"note", Value("all good+now")},
                                  {"inf", Value("inf")}}}},
      {"brindlet://emit/backup..finished", std::nullopt},
      {"brindlet://emit/backup.fin.ished", std::nullopt},
      {"brindlet://emit/backup", std::nullopt},
      {"brindlet://emit/backup.", std::nullopt},
      {"brindlet://emit/", std::nullopt},
      {"brindlet://emit/9backup.finished", std::nullopt},
      {"brindlet://run/backup.finished", std::nullopt},
      {"other://emit/backup.finished", std::nullopt},
      {"brindlet:emit/backup.finished", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(PluginProtocol::eventMessage(c.link), c.message);
  }
  // A plugin id of 65 letters is one too long, so the link is refused.
  EXPECT_EQ(PluginProtocol::eventMessage("brindlet://emit/" + std::string(65, 'a') + ".e"), std::nullopt);
}

TEST(PluginProtocol, RunLinks) {
  Macro macro;
  const std::string id = macro.id.string();
  EXPECT_EQ(PluginProtocol::runLink(macro), "brindlet://run/" + id);
  // A run link must find its macro whatever the case of the id's letters. The cast to unsigned
  // char is needed because tolower is undefined for negative values.
  std::string lower = id;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto request = PluginProtocol::runRequest("brindlet://run/" + lower + "?name=Ann&n=2");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->macroID, macro.id);
  EXPECT_EQ(request->inputs, (Value::Dict{{"name", Value("Ann")}, {"n", Value(2)}}));
  EXPECT_EQ(PluginProtocol::runRequest("brindlet://run/" + id + "/more"), std::nullopt);
  EXPECT_EQ(PluginProtocol::runRequest("brindlet://run/not-an-id"), std::nullopt);
}

TEST(PluginProtocol, Messages) {
  EXPECT_EQ(PluginResponse{"A"}.json(), R"({"id":"A"})");
  // A null member counts as absent and an unknown one is ignored, but a known member of the wrong
  // kind, as in the next check, fails the whole message.
  EXPECT_EQ(PluginResponse::decode(R"({"id":"A","outputs":null,"error":"bad","extra":1})"),
            (PluginResponse{"A", std::nullopt, "bad"}));
  EXPECT_EQ(PluginResponse::decode(R"({"id":"A","error":3})"), std::nullopt);
  // Unlike an event's payload, a request's values can't be left out.
  EXPECT_EQ(PluginRequest::decode(R"({"id":"A","action":"go"})"), std::nullopt);
  const PluginRequest request{"A", "go", {{"x", Value(1)}}};
  EXPECT_EQ(PluginRequest::decode(request.json()), request);
  EXPECT_EQ((PluginEventMessage{"p", "e"}).json(), R"({"event":"e","plugin":"p"})");
  EXPECT_EQ(PluginEventMessage::decode(R"({"plugin":"p","event":"e","payload":null})"),
            (PluginEventMessage{"p", "e"}));
  EXPECT_EQ(PluginEventMessage::decode(R"({"plugin":"p"})"), std::nullopt);
  EXPECT_EQ(PluginEventMessage::decode("not json"), std::nullopt);
}

}  // namespace
}  // namespace brindlet
