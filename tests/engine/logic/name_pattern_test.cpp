/*
 * Checks two ways of judging a file by its name: by kind, through a table of endings, and by
 * wildcard patterns typed as text. Both are turned into regular expressions, so the tests look at
 * the generated source as well as at which names match.
 */
#include "logic/name_pattern.h"

#include <gtest/gtest.h>

#include "logic/file_kind.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

TEST(FileKind, HasItsTable) {
  EXPECT_EQ(fileKindFromRaw("installer"), FileKind::installer);
  EXPECT_EQ(fileKindFromRaw("Picture"), std::nullopt);
  EXPECT_EQ(label(FileKind::audio), "Audio");
  // The counts are matched to allFileKinds by position, so adding or reordering kinds means
  // changing this list too.
  const std::size_t sizes[] = {12, 18, 8, 8, 6, 8};
  for (std::size_t i = 0; i < allFileKinds.size(); ++i) {
    EXPECT_EQ(endings(allFileKinds[i]).size(), sizes[i]) << rawValue(allFileKinds[i]);
  }
}

TEST(FileKind, JudgesNamesByTheirEnding) {
  const auto installer = regex(FileKind::installer);
  ASSERT_TRUE(installer);
  // The literal dot and the closing anchor make only the last ending count, so "setup.dmg.zip" and
  // a bare "dmg" both fail. Letter case is ignored.
  EXPECT_EQ(installer->pattern(), "\\.(deb|rpm|flatpak|appimage|snap|dmg|pkg|mpkg)$");
  EXPECT_TRUE(installer->findsMatch("Setup.DMG"));
  EXPECT_TRUE(installer->findsMatch("Tool-x86_64.AppImage"));
  EXPECT_FALSE(installer->findsMatch("setup.dmg.zip"));
  EXPECT_FALSE(installer->findsMatch("dmg"));
}

TEST(NamePattern, TranslatesWildcards) {
  EXPECT_EQ(NamePattern::source("*.txt"), "^(?:.*\\.txt)$");
  // Commas separate alternatives, surrounding blanks are trimmed and empty pieces are dropped. If
  // no piece is left there is no expression, which fits treats as fitting any name.
  EXPECT_EQ(NamePattern::source(" *.dmg ,\t*.pkg,,"), "^(?:.*\\.dmg|.*\\.pkg)$");
  EXPECT_EQ(NamePattern::source(" , ,\t,"), std::nullopt);
  EXPECT_EQ(NamePattern::source(""), std::nullopt);
}

TEST(NamePattern, FitsNames) {
  const struct {
    const char* pattern;
    const char* name;
    bool fits;
  } cases[] = {
      {"", "anything.pdf", true},
      {" , ", "anything.pdf", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"report*", "Report 2024.pdf", true},
      {"report*", "my report.pdf", false},
      {"*.DMG", "setup.dmg", true},
      {"*.dmg, *.pkg", "Setup.PKG", true},
      {"a(1)+[b]$^|.{2}\\", "a(1)+[b]$^|.{2}\\", true},
      {"a(1)+[b]", "a11b", false},
      {"a.c", "abc", false},
      {"*", "two\nlines", true},
      {"?", "\u00E9", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamePattern::fits(c.name, c.pattern), c.fits) << c.pattern << " / " << c.name;
  }
}

TEST(NamePattern, AnOverlongSearchDoesNotFit) {
  // The name has no "c", so the many stars can divide up the 3000 letters in a vast number of ways
  // before failing. Running out of time counts as not fitting and does not throw.
  const std::string name(3000, 'a');
  EXPECT_FALSE(NamePattern::fits(name + "b", "*a*a*a*a*a*a*a*a*c", MatchTimeLimit{1ms}));
}

}  // namespace
}  // namespace brindlet
