/*
 * Checks the one-line text that Engine::describe builds from an action's descriptor and its
 * settings. The helpers build small descriptors, and the tests pass them with settings straight to
 * that static call, so no engine or fixture is needed. The first test covers which settings are
 * listed and how each value is written, the second where a long value is cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "run/engine.h"

namespace brindlet {
namespace {

ActionDescriptor notify(std::vector<ParamSpec> params) {
  return {.type = "notify", .name = "Notify", .params = std::move(params)};
}

ParamSpec textParam(std::string key, std::string label) {
  return {.key = std::move(key), .label = std::move(label), .kind = ParamKind::text()};
}

TEST(DryRunDescriptionTest, NamesTheActionAndUpToThreeSettings) {
  // Five parameters, so that the limit of three shows both when every setting is filled and when
  // some are blank.
  const ActionDescriptor five = notify(
      {textParam("a", "A"), textParam("b", "B"), textParam("c", "C"), textParam("d", "D"), textParam("e", "E")});
  struct Case {
    ActionDescriptor descriptor;
    Value::Dict settings;
    std::string description;
  };
  // A blank value drops its setting, and with none left the parentheses go too. Of a text with
  // several lines only the first one holding text is kept, trimmed: "\n Hello\r\nworld" gives
  // "Hello".
  const std::vector<Case> cases = {
      {notify({}), {}, "Notify"},
      {notify({textParam("title", "Title")}), {{"title", "  \n "}}, "Notify"},
      {notify({textParam("title", "Title"), textParam("message", "Message")}),
       {{"title", "Done"}, {"message", "Copied"}},
       "Notify (Title: Done; Message: Copied)"},
      {notify({textParam("message", "Message")}), {{"message", "\n Hello\r\nworld"}}, "Notify (Message: Hello)"},
      // Descriptor order, not the settings' order; only the first three.
      {five, {{"e", "5"}, {"d", "4"}, {"c", "3"}, {"b", "2"}, {"a", "1"}}, "Notify (A: 1; B: 2; C: 3)"},
      {five, {{"a", ""}, {"e", "5"}, {"c", "3"}}, "Notify (C: 3; E: 5)"},
      // On/off settings are never listed; numbers are, also 0; lists as their JSON.
      {notify({{.key = "loud", .label = "Loud", .kind = ParamKind::boolean()},
               {.key = "volume", .label = "Volume", .kind = ParamKind::number()},
               {.key = "to", .label = "To", .kind = ParamKind::text()}}),
       {{"loud", true}, {"volume", 0}, {"to", Value::list({"a", "b"})}},
       "Notify (Volume: 0; To: [\"a\",\"b\"])"},
      // A choice is listed with its stored value.
      {notify({{.key = "sound", .label = "Sound", .kind = ParamKind::choice({{.value = "ping", .label = "Ping!"}})}}),
       {{"sound", "ping"}},
       "Notify (Sound: ping)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Engine::describe(c.descriptor, Params(c.settings)), c.description);
  }
}

TEST(DryRunDescriptionTest, CutsALongLineAtEightyCharacters) {
  const ActionDescriptor descriptor = notify({textParam("message", "Message")});
  // The limit applies to the value alone, not to the name and label around it.
  const std::string eighty(80, 'x');
  EXPECT_EQ(Engine::describe(descriptor, Params({{"message", eighty}})), "Notify (Message: " + eighty + ")");
  // The ellipsis comes on top of the eighty characters kept: 82 go in, 80 and the ellipsis come
  // out.
  EXPECT_EQ(Engine::describe(descriptor, Params({{"message", eighty + "yz"}})),
            "Notify (Message: " + eighty + "\u2026)");
  // Characters are counted as a person sees them: an accented letter is one.
  const std::string accented = "e\u0301";
  // 81 letters of two code points each, 243 bytes in UTF-8. Counting bytes or code points would
  // cut far too early, or between a letter and its accent.
  std::string long_;
  for (int i = 0; i < 81; ++i) long_ += accented;
  std::string cut;
  for (int i = 0; i < 80; ++i) cut += accented;
  EXPECT_EQ(Engine::describe(descriptor, Params({{"message", long_}})), "Notify (Message: " + cut + "\u2026)");
}

}  // namespace
}  // namespace brindlet
