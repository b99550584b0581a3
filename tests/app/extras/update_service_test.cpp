// The update service: off on Linux, and the fake mode's waiting update, turned on only by the
// environment's exact "1" or the setting.
#include <gtest/gtest.h>

#include "core/extras/update_service.h"
#include "stores/user_defaults.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

// A null variable means that the environment doesn't set it, which is kept apart from an empty
// one; a setting of nullopt is never written to the defaults.
struct FakeCase {
  const char* name;
  const char* variable;
  std::optional<Value> setting;
  bool fakes;
};

class UpdateServiceModes : public ::testing::TestWithParam<FakeCase> {
 protected:
  // Has to come before the defaults, whose file path is built from it.
  testing::TempDir folder;
  UserDefaults defaults{folder / "defaults.json"};
};

TEST_P(UpdateServiceModes, WaitOnlyInTheFakeModeAndNeverCheck) {
  if (GetParam().setting) defaults.set(UpdateService::fakeKey, *GetParam().setting);
  std::vector<std::string> logged;
  UpdateService service("1.4.2", GetParam().variable, defaults,
                        [&logged](std::string_view line) { logged.emplace_back(line); });
  // Holds in the fake mode too: a waiting update shows through ready() and install(), not through
  // enabled().
  EXPECT_FALSE(service.enabled());
  EXPECT_EQ(service.currentVersion(), "1.4.2");
  // ready() is dereferenced further down, so a wrong answer must stop the test here.
  ASSERT_EQ(service.ready().has_value(), GetParam().fakes);
  ASSERT_EQ(static_cast<bool>(service.install()), GetParam().fakes);
  if (!GetParam().fakes) return;
  EXPECT_EQ(service.ready()->version, "9.9.9");
  const std::vector<ReleaseNotes::Point> notes{{"Start macros when a file changes.", false},
                                               {"Easier permissions:", false},
                                               {"One screen lists everything your macros need.", true},
                                               {"A long note that carries on onto a second line.", false}};
  EXPECT_EQ(service.ready()->notes, notes);
  // The first call fetches the action and the second runs it. In the fake mode it writes one line
  // to the log, and comparing the whole list shows that nothing else was logged before it.
  service.install()();
  EXPECT_EQ(logged, std::vector<std::string>{"Would install the update now"});
}

// Either source is enough by itself, so "1" wins over a setting that is off. The variable is
// compared exactly, without trimming, and the setting must be a real boolean: the text "true"
// turns nothing on in either place.
INSTANTIATE_TEST_SUITE_P(
    UpdateService, UpdateServiceModes,
    ::testing::Values(FakeCase{"nothingSet", nullptr, std::nullopt, false},
                      FakeCase{"variableOne", "1", std::nullopt, true},
                      FakeCase{"variableTrue", "true", std::nullopt, false},
                      FakeCase{"variableOneWithSpace", "1 ", std::nullopt, false},
                      FakeCase{"variableEmpty", "", std::nullopt, false},
                      FakeCase{"settingOn", nullptr, Value(true), true},
                      FakeCase{"settingOff", "0", Value(false), false},
                      FakeCase{"settingAsText", nullptr, Value("true"), false},
                      FakeCase{"variableOverSettingOff", "1", Value(false), true}),
    [](const ::testing::TestParamInfo<FakeCase>& info) { return std::string(info.param.name); });

TEST(UpdateService, ABuildWithoutAVersionShowsZero) {
  testing::TempDir folder;
  UserDefaults defaults(folder / "defaults.json");
  // An empty function is enough for the log here, since asking for the version writes nothing.
  EXPECT_EQ(UpdateService("", nullptr, defaults, {}).currentVersion(), "0");
}

}  // namespace
}  // namespace brindlet
