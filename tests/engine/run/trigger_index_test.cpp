// The prepared intake must pick the same macros as asking every macro's triggers plainly.
#include "run/trigger_index.h"

#include <gtest/gtest.h>

#include <set>

#include "builtins/standard_registry.h"
#include "engine/model/macro_builders.h"

namespace brindlet {
namespace {

using testing::makeTrigger;

// The registry's triggers with their matches hidden behind a plain function: every macro is
// asked plainly, as intake did before triggers were prepared.
Registry unprepared(const Registry& registry) {
  // Builds a second registry with the same triggers, so that the only difference between the two
  // indexes is how a match is asked.
  Registry plain;
  // Each definition is taken by value, because its matches function is replaced below and the
  // given registry must stay as it is.
  for (TriggerDefinition definition : registry.triggers()) {
    // The lambda keeps a copy of the original function and passes the call on. Answers stay the
    // same, but the stored type is now the lambda, so a lookup for a PreparedMatch inside it finds
    // nothing.
    definition.matches = [matches = definition.matches](const TriggerConfig& trigger, const Value::Dict& payload) {
      return matches(trigger, payload);
    };
    plain.add(std::move(definition));
  }
  return plain;
}

// The names of the macros with a trigger the event fires.
std::set<std::string> firing(const TriggerIndex& index, const Registry& registry, const std::string& type,
                             const Value::Dict& payload) {
  // A set, so a macro counts once even if several of its triggers match, and the order of the
  // candidates doesn't affect the comparison.
  std::set<std::string> names;
  // The type has to be registered, as the result is dereferenced unchecked.
  const TriggerDefinition& definition = *registry.trigger(type);
  // The view is built once for the event and then shared by every match asked below.
  const std::unique_ptr<const TriggerEventView> view = TriggerIndex::viewOf(payload, definition);
  // Being a candidate is not yet a match: each one's matches are still asked about the payload.
  for (const TriggerIndex::Candidate* candidate : index.candidates(type, payload, definition)) {
    for (const TriggerIndex::Match& matches : candidate->matches) {
      if (matches(payload, view.get())) names.insert(candidate->macro->name);
    }
  }
  return names;
}

TEST(TriggerIndex, PreparedMatchingPicksWhatPlainMatchingPicks) {
  // The entries aim at spellings that preparing could treat differently from asking plainly: an
  // accent in two parts, "9:00" beside "09:00", the impossible time "25:99", a title with spaces
  // around it, "STRASSE" for a name with ß, a path with a closing slash or "/./", and a pattern in
  // capitals. Some macros have two triggers, of the same type or of different ones, so one macro
  // may have to be found in more than one way.
  const std::vector<std::pair<std::string, std::vector<TriggerConfig>>> macros = {
      {"mail launched", {makeTrigger("app", {{"app", "org.mail"}, {"event", "launched"}})}},
      {"mail any event", {makeTrigger("app", {{"app", "org.mail"}, {"event", "any"}})}},
      {"any app quits", {makeTrigger("app", {{"event", "quit"}})}},
      {"café (decomposed)", {makeTrigger("app", {{"app", "org.cafe\u0301"}, {"event", "launched"}})}},
      {"two apps", {makeTrigger("app", {{"app", "org.mail"}, {"event", "quit"}}),
                    makeTrigger("app", {{"app", "org.web"}})}},
      {"an app and any app", {makeTrigger("app", {{"app", "org.web"}}), makeTrigger("app", {{"event", "quit"}})}},
      {"nine", {makeTrigger("time", {{"time", "09:00"}})}},
      {"nine on mondays", {makeTrigger("time", {{"time", "9:00"}, {"weekdays", Value::List{2}}})}},
      {"never", {makeTrigger("time", {{"time", "25:99"}})}},
      {"report window", {makeTrigger("window", {{"app", "org.office"}, {"title", "  Report "}})}},
      {"any window titled straße", {makeTrigger("window", {{"title", "STRASSE"}})}},
      {"any office window", {makeTrigger("window", {{"app", "org.office"}})}},
      {"downloads", {makeTrigger("file", {{"path", "/home/me/Downloads/"}, {"event", "added"}, {"matching", "*.PDF"}})}},
      {"downloads below", {makeTrigger("file", {{"path", "/home/me/./Downloads"}, {"subfolders", true}})}},
      {"desktop", {makeTrigger("file", {{"path", "/home/me/Desktop"}, {"event", "any"}})}},
      {"file and time", {makeTrigger("file", {{"path", "/tmp"}}), makeTrigger("time", {{"time", "12:30"}})}},
  };
  // Beside ordinary events there are some with a field left out, such as an app event without
  // bundleID or a file event without "watched", and one whose time can't be read. Both ways of
  // matching must agree on these too. The two events at 09:00 differ only in the weekday, 2 and 3,
  // which the trigger limited to weekday 2 should tell apart.
  const std::vector<std::pair<std::string, Value::Dict>> events = {
      {"app", {{"event", "launched"}, {"bundleID", "org.mail"}}},
      {"app", {{"event", "quit"}, {"bundleID", "org.mail"}}},
      {"app", {{"event", "quit"}, {"bundleID", "org.web"}}},
      {"app", {{"event", "launched"}, {"bundleID", "org.web"}}},
      {"app", {{"event", "launched"}, {"bundleID", "org.caf\u00E9"}}},
      {"app", {{"event", "quit"}}},
      {"time", {{"time", "09:00"}, {"weekday", 2}}},
      {"time", {{"time", "09:00"}, {"weekday", 3}}},
      {"time", {{"time", "12:30"}, {"weekday", 1}}},
      {"time", {{"time", "not a time"}, {"weekday", 1}}},
      {"window", {{"bundleID", "org.office"}, {"title", "Monthly report.odt"}}},
      {"window", {{"bundleID", "org.office"}, {"title", "Letter"}}},
      {"window", {{"bundleID", "org.maps"}, {"title", "Lange Stra\u00DFe 5"}}},
      {"window", {{"title", "Report"}}},
      {"file", {{"event", "added"}, {"watched", "/home/me/Downloads"}, {"name", "bill.pdf"}, {"depth", 0}}},
      {"file", {{"event", "added"}, {"watched", "/home/me/Downloads"}, {"name", "bill.pdf"}, {"depth", 2}}},
      {"file", {{"event", "removed"}, {"watched", "/home/me/Downloads"}, {"name", "a.txt"}}},
      {"file", {{"event", "changed"}, {"watched", "/home/me/Desktop"}, {"name", "x"}}},
      {"file", {{"event", "added"}, {"watched", "/tmp"}, {"name", "x"}}},
      {"file", {{"event", "added"}, {"name", "x"}}},
  };

  // Both indexes are given the same shared, constant macros, so a difference in the results can't
  // come from the input.
  std::vector<std::shared_ptr<const Macro>> handed;
  for (const auto& [name, triggers] : macros) {
    Macro macro;
    macro.name = name;
    macro.id = Uuid::random();
    macro.triggers = triggers;
    handed.push_back(std::make_shared<const Macro>(std::move(macro)));
  }
  // A copy of "mail launched", switched off but with the same triggers and id. Its own name makes
  // it show up in the sets if only one of the indexes lets it through.
  Macro disabled = *handed.front();
  disabled.name = "disabled";
  disabled.isEnabled = false;
  handed.push_back(std::make_shared<const Macro>(std::move(disabled)));

  const Registry registry = Builtins::standardRegistry();
  const Registry plain = unprepared(registry);
  // These two checks make sure there really are two paths to compare. If the standard trigger held
  // no PreparedMatch, or the wrapped one still did, the test would compare one path with itself
  // and pass.
  ASSERT_NE(registry.trigger("file")->matches.target<PreparedMatch>(), nullptr);
  ASSERT_EQ(plain.trigger("file")->matches.target<PreparedMatch>(), nullptr);
  const TriggerIndex prepared(handed, registry);
  const TriggerIndex asked(handed, plain);
  std::size_t fired = 0;
  for (const auto& [type, payload] : events) {
    // The plainly asked index sets the expectation, so no list of names has to be kept up by hand
    // when the tables above grow.
    const std::set<std::string> expected = firing(asked, plain, type, payload);
    EXPECT_EQ(firing(prepared, registry, type, payload), expected) << type << " " << Value(payload).stringValue();
    // Counts pairs of an event and a macro, so a macro fired by three events adds 3.
    fired += expected.size();
  }
  // Two empty sets are equal as well, so without this lower bound the comparison would pass even
  // if nothing ever fired.
  EXPECT_GE(fired, 15u) << "the events must fire enough of the macros to tell";
}

}  // namespace
}  // namespace brindlet
