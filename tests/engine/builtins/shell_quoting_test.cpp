/*
 * Checks that values put into shell scripts through {{references}} arrive as plain text and never
 * run as code. The fixture resolves a script, writes it to a temporary folder and runs it there
 * with zsh, then looks for files named pwned…, which exist only if part of a value was executed.
 * Values that zsh's arithmetic might execute have to be refused with an exception before the
 * script is started. The tests without the fixture compare the exact quoted text for zsh and for
 * the POSIX dialect.
 */
#include "builtins/shell_quoting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    // One value answers for any reference, whatever its name.
    return run(script, [&value](const Value::Path&) { return Value(value); });
  }
  // The same with each reference's value looked up by its name.
  std::string run(const std::string& script, const Value::Dict& values) {
    // Only the first part of the path is used, and at() throws for a name the test forgot to
    // supply.
    return run(script, [&values](const Value::Path& path) { return values.at(path.front()); });
  }
  std::string run(const std::string& script, const Value::Lookup& lookup) {
    // Resolving comes before the file is written, so when it throws, zsh is never started and no
    // pwned file can come from this call.
    const std::string resolved = ShellQuoting::resolve(script, lookup);
    const auto file = folder / "script.zsh";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before zsh opens it.
    std::ofstream(file, std::ios::binary) << resolved;
    // -f skips the user's startup files, which could change options or print text. The cd makes a
    // relative touch land in the folder that anythingPwned searches.
    const std::string command = "cd '" + folder.path().string() + "' && /bin/zsh -f script.zsh 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
  }

  // Looks at the top level of the folder only, which is enough because the test values create
  // their files by bare name.
  bool anythingPwned() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      if (entry.path().filename().string().starts_with("pwned")) return true;
    }
    return false;
  }

  TempDir folder;
};

TEST_F(ShellQuotingTest, ValuesArriveExactlyWhereverTheReferenceStands) {
  // Entry i here belongs to entry i of expected below, so a new script needs its result at the
  // same index. Between them they cover bare words, each kind of quote, nested command
  // substitution, parameter defaults, and an apostrophe in a comment that must not be taken for an
  // opening quote.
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
  // An empty value still has to leave a valid word, and echo then prints just its line break.
  EXPECT_EQ(run("echo {{trigger.name}}", ""), "\n");
}

TEST_F(ShellQuotingTest, ArithmeticTakesPlainNumbersOnly) {
  // 21 * 2 = 42 and 21 + 1 = 22: in arithmetic the number goes in as a number, also when the
  // expression sits inside double quotes.
  EXPECT_EQ(run("print -rn -- $(( {{v}} * 2 )) \"$(( ({{v}} + 1) ))\"", "21"), "42 22");
  // -1.5 + 0.5 is -1, which zsh prints as a floating-point number with a trailing point.
  EXPECT_EQ(run("print -rn -- $(( {{v}} + 0.5 ))", "-1.5"), "-1.");
}

// zsh's arithmetic expands an array subscript, command substitutions included, in whatever
// text it evaluates as a number, quoted or not, at once or after the value was stored.
TEST_F(ShellQuotingTest, AValueThatArithmeticCouldRunIsRefused) {
  const char* scripts[] = {
      "$(( {{v}} ))",
      "[[ {{v}} -eq 1 ]]",
      "[[ \"{{v}}\" -gt 0 ]]",
      "let \"n = {{v}}\"",
      "typeset -i n={{v}}",
      "typeset -i n; n=\"{{v}}\"",
      "printf %d {{v}}",
      "n={{v}}; (( n > 5 ))",
      "n='{{v}}'; [ $n -lt 3 ]",
  };
  const char* values[] = {"path[$(touch pwned8)]", "a[`touch pwned9`]",
                          "a[${(e):-\\$(touch pwned10)}]"};
  // Every script meets every value, 9 * 3 = 27 pairs, because a refusal must not depend on which
  // construct later evaluates the text.
  for (const char* script : scripts) {
    for (const char* value : values) {
      SCOPED_TRACE(std::string(script) + " with " + value);
      try {
        run(script, value);
        // Reached only when run returns normally, so a value let through fails the test even if it
        // left no file behind.
        ADD_FAILURE() << "accepted";
      } catch (const BrindletError& e) {
        EXPECT_EQ(e.description(),
                  "The value of \u201C{{v}}\u201D can't go into a shell script: it holds "
                  "\u201C[\u201D together with \u201C$\u201D or \u201C`\u201D, which the shell "
                  "could run as a command");
      }
    }
  }
  EXPECT_FALSE(anythingPwned());
}

// The shell reads values joined to each other or to the script's own text as one word, so a
// subscript and a command substitution may come from different places.
TEST_F(ShellQuotingTest, ASubscriptMadeOfJoinedPiecesIsRefused) {
  struct Case {
    const char* script;
    Value::Dict values;
  };
  // No single value here holds both a bracket and a substitution. In the first row "path[" and
  // "$(touch pwned11)]" join into path[$(touch pwned11)], and in the second the bracket comes from
  // the script itself, so checking values one by one would miss them.
  const std::vector<Case> cases = {
      {"[[ {{a}}{{b}} -eq 1 ]]", {{"a", "path["}, {"b", "$(touch pwned11)]"}}},
      {"[[ path[{{a}}] -eq 1 ]]", {{"a", "$(touch pwned12)"}}},
      {"typeset -i n; n={{a}}{{b}}", {{"a", "path["}, {"b", "`touch pwned13`]"}}},
      {"(( x[{{a}}] ))", {{"a", "$(touch pwned14)"}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.script);
    EXPECT_THROW(run(row.script, row.values), BrindletError);
  }
  EXPECT_FALSE(anythingPwned());
  // Brackets and dollars that never meet in a subscript go through.
  EXPECT_EQ(run("[ -n \"{{a}}\" ] && print -rn -- {{a}} {{b}}", Value::Dict{{"a", "costs $5"}, {"b", "[draft]"}}),
            "costs $5 [draft]");
  // The script's own subscript [1] is closed before the value starts, so "$(no)" is printed as
  // text; zsh counts arrays from 1, hence x.
  EXPECT_EQ(run("a=(x y); print -rn -- ${a[1]} \"{{b}}\"", Value::Dict{{"b", "$(no)"}}), "x $(no)");
}

TEST_F(ShellQuotingTest, OrdinaryValuesStillReachArithmeticAndText) {
  EXPECT_EQ(run("n={{v}}; (( n > 5 )) && print -rn -- big", "7"), "big");
  EXPECT_EQ(run("[[ {{v}} -eq 1 ]] && print -rn -- one", "1"), "one");
  EXPECT_EQ(run("typeset -i n={{v}}; print -rn -- $n", "12"), "12");
  // A bracket without a dollar or backtick is accepted, and so is the reverse on the next line;
  // only the two together are refused.
  EXPECT_EQ(run("print -rn -- {{v}}", "photo [1].jpg"), "photo [1].jpg");
  EXPECT_EQ(run("print -rn -- \"{{v}}\"", "costs $5 `today`"), "costs $5 `today`");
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
  // Inside a subscript the breakout is refused; anywhere else it stays text.
  const std::string breakout = "x\nEOF\ntouch pwned5\n'\"`touch pwned6`\"'$(touch pwned7)";
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    // Only the last script puts the value in a subscript. The value has no bracket of its own, so
    // the refusal there rests on the script's.
    if (std::string_view(script).find("a[{{v}}]") != std::string_view::npos) {
      EXPECT_THROW(run(script, breakout), BrindletError);
    } else {
      // The output is ignored: these places may print the quoting itself, and only the absence of
      // pwned files matters.
      run(script, breakout);
    }
    EXPECT_FALSE(anythingPwned());
  }
}

TEST(ShellQuoting, LiteralFormsAreInertCharactersWithoutLineBreaks) {
  EXPECT_EQ(ShellQuoting::literal("a b", ShellQuoting::Position::bare), "$'a\\x20b'");
  // The outer double quotes close and reopen the string around the reference, so the $'…' piece
  // stands outside it. The single-quoted form works the same way.
  EXPECT_EQ(ShellQuoting::literal("a'b", ShellQuoting::Position::doubleQuoted), "\"$'a\\x27b'\"");
  EXPECT_EQ(ShellQuoting::literal("x\ny", ShellQuoting::Position::singleQuoted), "'$'x\\x0Ay''");
  // Already inside $'…', the text needs no quotes of its own, and é passes unescaped.
  EXPECT_EQ(ShellQuoting::literal("\u00E9-1", ShellQuoting::Position::ansiQuoted), "\u00E9-1");
}

TEST(ShellQuoting, PosixFormsTakeTheValueFromPrintf) {
  using ShellQuoting::Dialect;
  using ShellQuoting::Position;
  // The octal escapes keep printf from misreading its format: \055 hides a leading dash that would
  // look like an option, and \045 a percent sign that would start a conversion.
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
  // The backslash is dropped and the braces after it stay as text, while the second reference is
  // replaced; in a bare place even the number 42 is quoted.
  EXPECT_EQ(ShellQuoting::resolve("echo \\{{known}} {{known}}", lookup), "echo {{known}} $'42'");
  // The lookup's own exception has to pass through resolve rather than become empty text.
  EXPECT_THROW(ShellQuoting::resolve("echo {{missing}}", lookup), BrindletError);
}

}  // namespace
}  // namespace brindlet
