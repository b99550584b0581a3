#pragma once
// Values inside shell scripts. A script setting such as `echo "{{trigger.name}}"` is code written
// by the person, while the values its references bring (a file name, a clipboard text, a
// plugin's payload) come from outside: each value is inserted as a quoted literal, so that it
// reaches the script as exactly its text and never as code.
//
// Where a reference stands (outside quotes, inside "…", inside '…') decides the form, so that
// `echo {{x}}`, `echo "{{x}}"` and `echo 'x = {{x}}'` all print the value. Safety does not rest
// on judging that place right: every form is made of letters, digits, a few harmless
// punctuation marks and \xHH escapes inside balanced quotes, with no line break, so it stays
// inert text even where the script's quoting was misread (a here-document, a comment).
//
// Quoting cannot keep a value out of the shell's arithmetic, which (in zsh, bash and ksh)
// expands array subscripts, command substitutions included, in any text it evaluates as a
// number: `[[ {{x}} -eq 1 ]]`, or `n={{x}}` and later `(( n > 5 ))`. A value holding "[" together
// with "$" or "`" is therefore refused; every other value is inserted as it is.
#include <string>
#include <string_view>

#include "model/value.h"

namespace brindlet::ShellQuoting {

// The shell that reads the script: zsh (bash and ksh read its $'…' quoting alike), or a POSIX
// shell such as dash, which has no $'…' and takes each value from printf's octal escapes in a
// command substitution instead. A command substitution drops trailing line breaks, so in the
// POSIX form a value loses those.
enum class Dialect { zsh, posix };

// Where a value is inserted into a script.
enum class Position {
  bare,          // outside quotes: echo {{x}}
  doubleQuoted,  // echo "… {{x}} …"
  singleQuoted,  // echo '… {{x}} …'
  ansiQuoted,    // echo $'… {{x}} …'
  arithmetic,    // echo $(( {{x}} + 1 )): a plain decimal number as it is, anything else bare
};

// Shell text that stands for exactly `value` at that position.
std::string literal(std::string_view value, Position position, Dialect dialect = Dialect::zsh);

// The script with every {{reference}} replaced by the literal of its value's text, placed by
// the quoting around it; "\{{" stands for a literal "{{" as in every template. Errors of
// `lookup` (an unknown reference) pass through; a value that arithmetic could run throws
// BrindletError::message.
std::string resolve(std::string_view script, const Value::Lookup& lookup,
                    Dialect dialect = Dialect::zsh);

}  // namespace brindlet::ShellQuoting
