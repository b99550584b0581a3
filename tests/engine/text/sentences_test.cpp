/*
 * Checks that withFullStop completes a sentence without doubling punctuation that already ends it.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/text.h"

namespace brindlet::text {
namespace {

// Closing quotes and brackets are looked through: a stop just inside them counts, and otherwise
// one is added after them. A stop within the text, as in "1.2", doesn't count, and empty text
// becomes a lone full stop.
TEST(Sentences, AFullStopIsAddedOnlyWhereNoSentenceEnds) {
  const struct {
    const char* sentence;
    const char* finished;
  } cases[] = {
      {"Disk full", "Disk full."},
      {"Disk full.", "Disk full."},
      {"Is it there?", "Is it there?"},
      {"Stop!", "Stop!"},
      {"It went on and on\u2026", "It went on and on\u2026"},
      {"It went on and on...", "It went on and on..."},
      {"It said \u201CNo such file.\u201D", "It said \u201CNo such file.\u201D"},
      {"It said \u201CNo such file\u201D", "It said \u201CNo such file\u201D."},
      {"It said \"gone.\"", "It said \"gone.\""},
      {"(See the log.)", "(See the log.)"},
      {"\u00ABFin.\u00BB", "\u00ABFin.\u00BB"},
      {"Version 1.2", "Version 1.2."},
      {"exit status 1", "exit status 1."},
      {"the people's", "the people's."},
      {"", "."},
  };
  for (const auto& c : cases) EXPECT_EQ(withFullStop(c.sentence), c.finished) << c.sentence;
}

}  // namespace
}  // namespace brindlet::text
