// The executable started in whatever locale its environment names: none at all, the C locale,
// an empty LC_ALL, real locales, and names that are not well formed.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "process/process_runner.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

// Runs `brindlet run-action` with every locale variable unset but those given ("NAME=value").
ProcessResult runAction(const std::vector<std::string>& locale, const std::vector<std::string>& arguments) {
  std::vector<std::string> command;
  // env reads its options before the assignments and the command last, so the -u pairs have to
  // come first. The given variables are then set on an environment without any of these seven.
  for (const char* name : {"LC_ALL", "LC_COLLATE", "LC_CTYPE", "LC_TIME", "LC_NUMERIC", "LC_MONETARY", "LANG"}) {
    command.insert(command.end(), {"-u", name});
  }
  command.insert(command.end(), locale.begin(), locale.end());
  command.push_back(BRINDLET_BINARY_DIR "/app/brindlet");
  command.push_back("run-action");
  command.insert(command.end(), arguments.begin(), arguments.end());
  asio::io_context context;
  return testing::runCoroutine(context, ProcessRunner().run("/usr/bin/env", std::move(command), std::nullopt, 60,
                                                           std::nullopt, {}));
}

// An empty LC_ALL counts as unset, so LANG or LC_COLLATE decides. C and POSIX collation go by byte
// value, which would put Birne and Zeta before a and b; the expected order is the same for each
// entry here.
const std::vector<std::vector<std::string>> everyKindOfLocale = {
    {"LANG=C.UTF-8"},    {},
    {"LANG=POSIX"},      {"LC_ALL=", "LANG=en_US.UTF-8"},
    {"LANG=en_US.UTF-8"}, {"LANG=tr_TR.UTF-8"},
    {"LANG=de_DE.UTF-8"}, {"LC_ALL=", "LC_COLLATE=C.UTF-8", "LANG=de_DE.UTF-8"},
};

std::string shown(const std::vector<std::string>& locale) {
  std::string text;
  for (const std::string& assignment : locale) text += assignment + " ";
  return text.empty() ? "no locale variables" : text;
}

TEST(Locale, NamesAreListedWithCapitalsAmongSmallLetters) {
  testing::TempDir folder;
  for (const char* name : {"Zeta", "b", "a", "Birne"}) std::ofstream(folder / name) << name;
  for (const auto& locale : everyKindOfLocale) {
    const ProcessResult result = runAction(locale, {"listFolder", "folder=" + folder.path().string()});
    EXPECT_EQ(result.exitCode, 0) << shown(locale) << result.stderr;
    // In the raw string \n is a backslash and an n, just as the JSON output escapes a line break.
    EXPECT_NE(result.stdout.find(R"("names":"a\nb\nBirne\nZeta")"), std::string::npos)
        << shown(locale) << result.stdout;
  }
}

TEST(Locale, AMalformedLocaleNameDrawsDatesAsPosix) {
  const std::vector<std::vector<std::string>> formats = {
      {"format=short"},  {"format=long"}, {"format=monthYear"}, {"format=time12"},
      {"format=custom", "pattern=B"},    {"format=custom", "pattern=zzzz"},
  };
  const auto drawn = [&](const std::vector<std::string>& locale) {
    std::vector<std::string> texts;
    // Taken by value, because the insertion below changes the list and each locale needs the
    // formats untouched. After it, index 2 holds the "format=" word used in the failure message.
    for (std::vector<std::string> arguments : formats) {
      arguments.insert(arguments.begin(), {"formatDate", "date=1764339900"});
      const ProcessResult result = runAction(locale, arguments);
      EXPECT_EQ(result.exitCode, 0) << shown(locale) << arguments[2] << result.stderr;
      texts.push_back(result.stdout);
    }
    return texts;
  };
  const std::vector<std::string> posix = drawn({"LANG=C"});
  // Pins the long format to a known text, so the comparisons below can't pass on outputs that are
  // merely equally wrong. The date is 14:25 UTC on that Friday.
  EXPECT_EQ(posix[1], "{\"text\":\"Friday, November 28, 2025\"}\n");
  for (const char* name : {"en_US@calendar=", "en@=", "de_DE.UTF-8@", "@", "de@collation=phonebook"}) {
    for (const char* variable : {"LANG=", "LC_TIME=", "LC_ALL="}) {
      // When the name goes into LC_TIME or LC_ALL, LANG stays German, so falling back to LANG
      // instead of POSIX would show. When it goes into LANG, the later assignment replaces the
      // German one.
      const std::vector<std::string> locale = {"LANG=de_DE.UTF-8", variable + std::string(name)};
      EXPECT_EQ(drawn(locale), posix) << shown(locale);
    }
  }
}

}  // namespace
}  // namespace brindlet
