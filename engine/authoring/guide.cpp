/*
 * Holds the instructions an agent reads before writing a macro, as one fixed Markdown text handed
 * out unchanged. Nothing is filled in, so braces such as {{trigger.<key>}} reach the reader
 * literally. Much of the text states in words what the draft check and the lint enforce in code:
 * the forms of settings are judged by misfit, and the reach of references by the Linter's judge.
 * Nothing ties the two together at build time, so a change to those rules needs the matching
 * sentence changed here by hand, or agents will be told one thing and have another reported.
 */
#include "authoring/catalogue_text.h"

namespace brindlet::Authoring {

// Returns a reference to a single shared text, which stays valid until the program's statics are
// destroyed, so callers can keep the reference without copying. Being const, it can't be altered
// through it.
const std::string& guide() {
  // Built on the first call, and the language makes that happen once even when several threads
  // call together. In this raw literal, quotes and backslashes need no escaping and every line
  // break and indent is part of the text, so the lines stay at the left margin. A closing
  // parenthesis directly followed by a double quote would end the literal early, so new wording
  // must avoid that pair; a quote followed by a parenthesis, as in (such as "shell1"), is fine.
  // The text starts at its heading, with no blank line before it.
  static const std::string text = R"(# Writing a Brindlet macro

A macro is one JSON object:

    {
      "name": "Tell me when a download finishes",
      "triggers": [{"type": "<trigger type>", "params": {...}}],
      "conditions": [{"type": "<condition type>", "params": {...}, "negate": false}],
      "actions": [{"type": "<action type>", "name": "notify1", "params": {...}}]
    }

- "triggers" is what starts the macro: any one of them starts it. Leave it empty for a macro that
  only runs when picked from the tray's menu.
- "conditions" must all hold, or the macro doesn't run. They are optional; "negate": true turns one
  round.
- "actions" are the steps, carried out in order.

Every step needs a "name" of its own, made of letters, digits and underscores, starting with a letter
(such as "shell1"). Later steps use it to refer to what the step produced. A step that contains other
steps holds them in "children"; one with an "otherwise" branch holds those in "elseChildren". Only the
actions described as containing steps can have them.

Give each step a "label" too (optional, recommended): a few plain words saying what it is for, shown
as the step's title in place of the kind of step, such as "Is it a picture?" or "Move it to
Pictures". It changes nothing, and later steps still refer to the step by its "name". A step's
optional "continueOnError": true carries on if it fails.

The macro may also have "showInMenuBar" (true unless you say false: listed in the tray's menu to be
run by hand) and "inputs" (a list of objects with "name" and "defaultValue" that another macro can
pass in when it runs this one; to ask the person for something, use an "askForText" step).

Leave out "id", "isEnabled" and "folder": a macro you propose always arrives switched off, for the
person to read and switch on.

## Using values

Text settings can include values in double braces:

- {{trigger.<key>}}: only the keys listed under the trigger's "Provides". {{trigger.firedAt}} is
  always there, and so is {{trigger.name}}, the trigger's own name such as "Time of Day", unless the
  trigger provides a "name" of its own.
- {{<step name>.<key>}}: what an earlier step produced, as listed under the action's "Produces".
- {{<variable>}}: set by an earlier "setVariable" step.
- {{input.<name>}}: one of the macro's inputs.
- {{global.<name>}}: a value kept between runs.

Always there, in steps and conditions alike: {{now.<key>}} with the keys date (2026-11-28), time
(14:05), year, month, day, monthName, weekday, hour, minute, stamp (2026-11-28 14.05.33, safe in a
file name) and iso (2026-11-28T14:05:33Z); for other formats use a "formatDate" step. Also
{{macro.name}}, {{mac.name}} (the computer's name) and {{mac.user}} (the person's name). No variable
or step can be called "now", "macro" or "mac".

A value can only be used by a step after the one that produces it. Conditions are checked before any
step runs, so they can only use trigger, input and global values and the ones always there. A value
that doesn't exist stops the run with an error. One that exists but is empty is empty text. true and
false read as "true" and "false".

## Comparing

The "if" action and the "variable" condition compare "left" with "right" using "operator":

- equals, notEquals: as numbers when both are numbers ("5" equals "5.0"), as true/false when one
  is; otherwise exact text, and capitals matter.
- contains, notContains: capitals don't matter; on a list, whether an item equals it.
- startsWith, endsWith: exact text.
- greaterThan, lessThan, greaterOrEqual, lessOrEqual: as numbers when both are numbers.
- isEmpty, isNotEmpty: only "left"; leave "right" out.
- isKind: whether "left", a file's name or path, is a kind of file, judged by its ending. The kind
  goes in "kind", not "right": picture, document, installer, archive, video or audio. Preferred for
  files.
- matchesPattern: "right" is a pattern the whole of "left" must fit: * is any text, ? any one
  character, commas separate alternatives, and capitals don't matter ("Screenshot *.png", "*.deb,
  *.rpm"). Preferred to a regular expression, because the person can follow it.
- matches: "right" is a regular expression (ICU's syntax), found anywhere in
  "left" unless anchored with ^ and $; (?i) ignores capitals. Only when the two above can't say it.

## Kinds of setting

- text: may contain values in braces.
- number: a number, or a string holding a value in braces.
- true/false: a JSON boolean.
- choice: exactly one of the listed values, written out, never a value in braces. To choose by a
  value, use an "if" for each case.
- app: the app's desktop-entry id, without ".desktop", such as "org.gnome.Nautilus" or "firefox".
- file: a path. "~" stands for the home folder in file settings, not inside other text.
- time: "HH:mm" in 24-hour time, such as "08:30".
- weekdays: a list of numbers, 1 for Sunday to 7 for Saturday; empty means every day.
- keyboard shortcut: leave it out; the person records it in the editor.
- macro: the id of one of the person's macros.

## How to work

1. Read the list of triggers and actions, then ask for the details of the ones you mean to use. Use
   only settings that are listed: there are no others. Where one type is more than one kind of
   thing, "trigger:power", "condition:power" or "action:notification" asks for just that one.
2. Write the macro, check it, and fix what the check reports until it reports nothing.
3. Use the built-in actions. Steps that run code ("shell", "appleScript", "shortcut") are refused
   unless the person has chosen to let agents propose scripts, and are read line by line when they
   have.
4. A macro may not touch keys, sign-ins, what starts at login, shell start-up files, or this app's
   own files; one that does is refused.)";
  // The text ends at its last full stop without a line break, so a caller that appends something
  // must add its own. Later calls return the same object without building it again.
  return text;
}

}  // namespace brindlet::Authoring
