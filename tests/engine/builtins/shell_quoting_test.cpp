#include "builtins/shell_quoting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/brindlet_error.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::TempDir;

// A value that tries every way out of a quoted string, and more.
const std::string hostile =
    "it's \"quoted\" $(touch pwned1) `touch pwned2` ${HOME} ; touch pwned3 & | > x\n"
    "touch pwned4 \\x41 \\ end' \" *\ttab ~ =ls #hash \u00E9t\u00E9 \u2028";

class ShellQuotingTest : public ::testing::Test {
 protected:
  // What zsh prints for the script once its references name `value`.
  std::string run(const std::string& script, const std::string& value) {
    const std::string resolved =
        ShellQuoting::resolve(script, [&value](const Value::Path&) { return Value(value); });
    const auto file = folder / "script.zsh";
    std::ofstream(file, std::ios::binary) << resolved;
    const std::string command = "cd '" + folder.path().string() + "' && /bin/zsh -f script.zsh 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
  }

  bool anythingPwned() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      if (entry.path().filename().string().starts_with("pwned")) return true;
    }
    return false;
  }

  TempDir folder;
};

TEST_F(ShellQuotingTest, ValuesArriveExactlyWhereverTheReferenceStands) {
  const char* scripts[] = {
      "print -rn -- {{v}}",
      "print -rn -- \"{{v}}\"",
      "print -rn -- 'before '{{v}}' after'",
      "print -rn -- \"it's: {{v}}\"",
      "print -rn -- 'say {{v}}'",
      "print -rn -- $'\\x41{{v}}'",
      "print -rn -- \"$(print -rn -- {{v}})\"",
      "print -rn -- \"`print -rn -- {{v}}`\"x",
      "print -rn -- ${UNSET_NAME:-{{v}}}",
      "# don't be fooled by this comment\nprint -rn -- {{v}}",
      "x=$(( (1 + 2) * 3 )); print -rn -- \"$x\"{{v}}",
  };
  const std::string expected[] = {
      hostile,
      hostile,
      "before " + hostile + " after",
      "it's: " + hostile,
      "say " + hostile,
      "A" + hostile,
      hostile,
      hostile + "x",
      hostile,
      hostile,
      "9" + hostile,
  };
  for (std::size_t i = 0; i < std::size(scripts); ++i) {
    SCOPED_TRACE(scripts[i]);
    EXPECT_EQ(run(scripts[i], hostile), expected[i]);
  }
  EXPECT_FALSE(anythingPwned());
}

TEST_F(ShellQuotingTest, EchoPrintsAPlainValueBareOrInDoubleQuotes) {
  EXPECT_EQ(run("echo {{trigger.name}}", "Report (final).pdf"), "Report (final).pdf\n");
  EXPECT_EQ(run("echo \"{{trigger.name}}\"", "Report (final).pdf"), "Report (final).pdf\n");
  EXPECT_EQ(run("echo {{trigger.name}}", ""), "\n");
}

TEST_F(ShellQuotingTest, ArithmeticTakesPlainNumbersOnly) {
  EXPECT_EQ(run("print -rn -- $(( {{v}} * 2 )) \"$(( ({{v}} + 1) ))\"", "21"), "42 22");
  EXPECT_EQ(run("print -rn -- $(( {{v}} + 0.5 ))", "-1.5"), "-1.");
  // zsh would evaluate a subscript's command substitution: anything but a number stays text,
  // which arithmetic refuses.
  run("print -rn -- $(( {{v}} ))", "a[$(touch pwned8)]");
  EXPECT_FALSE(anythingPwned());
}

TEST_F(ShellQuotingTest, MisreadPlacesStayInertText) {
  // Places the scanner reads as unquoted although zsh does not: the value must still not run.
  const char* scripts[] = {
      "cat <<EOF\n{{v}}\nEOF",
      "cat <<'EOF'\n{{v}}\nEOF",
      "true # {{v}}",
      "print -rn -- \"${UNSET_NAME:-{{v}}}\"",
      "(( {{v}} )); a=(1 2); print -rn -- ${a[{{v}}]}",
  };
  const std::string breakout = "x\nEOF\ntouch pwned5\n'\"`touch pwned6`\"'$(touch pwned7)";
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    run(script, breakout);
    EXPECT_FALSE(anythingPwned());
  }
}

TEST(ShellQuoting, LiteralFormsAreInertCharactersWithoutLineBreaks) {
  EXPECT_EQ(ShellQuoting::literal("a b", ShellQuoting::Position::bare), "$'a\\x20b'");
  EXPECT_EQ(ShellQuoting::literal("a'b", ShellQuoting::Position::doubleQuoted), "\"$'a\\x27b'\"");
  EXPECT_EQ(ShellQuoting::literal("x\ny", ShellQuoting::Position::singleQuoted), "'$'x\\x0Ay''");
  EXPECT_EQ(ShellQuoting::literal("\u00E9-1", ShellQuoting::Position::ansiQuoted), "\u00E9-1");
}

TEST(ShellQuoting, PosixFormsTakeTheValueFromPrintf) {
  using ShellQuoting::Dialect;
  using ShellQuoting::Position;
  EXPECT_EQ(ShellQuoting::literal("-a b%\n", Position::bare, Dialect::posix),
            "\"$(printf '\\055a\\040b\\045\\012')\"");
  EXPECT_EQ(ShellQuoting::literal("a'b", Position::singleQuoted, Dialect::posix),
            "'\"$(printf 'a\\047b')\"'");
  EXPECT_EQ(ShellQuoting::literal("12", Position::arithmetic, Dialect::posix), "12");
  // dash has no $'…': a reference after "$'" stands inside plain single quotes.
  EXPECT_EQ(ShellQuoting::resolve("echo $'{{v}}'", [](const Value::Path&) { return Value("x"); },
                                  Dialect::posix),
            "echo $''\"$(printf 'x')\"''");
}

TEST(ShellQuoting, EscapedBracesAndUnknownReferences) {
  const Value::Lookup lookup = [](const Value::Path& path) -> Value {
    if (path.front() == "known") return Value(42);
    throw BrindletError::unresolvedReference(path.front());
  };
  EXPECT_EQ(ShellQuoting::resolve("echo \\{{known}} {{known}}", lookup), "echo {{known}} $'42'");
  EXPECT_THROW(ShellQuoting::resolve("echo {{missing}}", lookup), BrindletError);
}

}  // namespace
}  // namespace brindlet
