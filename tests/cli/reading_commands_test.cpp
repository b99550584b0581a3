// The authoring commands that only read: texts and exit statuses of the built executable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actions/system_items.h"
#include "builtins/standard_registry.h"
#include "authoring/catalogue_text.h"
#include "cli/sandbox.h"
#include "plugins/plugin_catalogue.h"
#include "plugins/plugin_manifest.h"

namespace brindlet {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing::printed;

// Runs the commands that read a person's macros, plugins, accounts, activity and desktop entries,
// against files that a test first places in its own Sandbox. A test saves macros or writes files,
// calls sandbox.run, and compares the outcome with printed(standard output, standard error, exit
// status) or looks for a part of the text. For describe, the expected text comes from the
// Authoring functions, called in the test's process on a catalogue built from the same manifests,
// so a change of wording there needs no change here. Malformed arguments end with status 64, and
// refusals or names not found with 1.
Macro macroNamed(std::string name, bool enabled = true) {
  Macro macro;
  macro.name = std::move(name);
  macro.isEnabled = enabled;
  return macro;
}

TEST(AuthoringCommands, UsageErrors) {
  testing::Sandbox sandbox;
  // The last case needs a macro that exists, because an unknown name already ends in the usage
  // text. It is saved as "Known" and asked for as "known": case doesn't matter.
  const Macro known = macroNamed("Known");
  sandbox.save(known);
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // In the last case a=1 is accepted and b is refused. The macro isn't open to agents either, yet
  // the error is about the pair, so the pairs are checked before that permission.
  for (const Case& c : std::vector<Case>{
           {{"activity"}, "Usage: Brindlet activity <macro name or id>\n"},
           {{"run"}, "Usage: Brindlet run <macro name or id> [input=value ...]\n"},
           {{"run", "Unknown"}, "Usage: Brindlet run <macro name or id> [input=value ...]\n"},
           {{"run", "known", "a=1", "b"}, "Expected input=value, got \u201Cb\u201D\n"},
       }) {
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(sandbox.run(c.arguments), printed("", c.error, 64));
  }
}

// The full catalogue with the plugins that come with the program and the given ones.
Registry catalogueWith(const std::vector<std::string>& manifests) {
  // Default services are enough, since these tests only read the descriptions in the catalogue and
  // run none of its actions.
  Registry registry = SystemItems::withSystem(std::make_shared<const SystemServices>());
  for (const std::string& manifest : manifests) {
    addPlugin(registry, PluginManifest::load(manifest), nullptr);
  }
  return registry;
}

std::string builtInPlugin(const std::string& id) {
  // The folder is a string literal set by the build and joins the literal after it. A file that
  // can't be opened gives an empty text and no error here, so a missing plugin shows up only when
  // its manifest is loaded.
  std::ifstream in(BRINDLET_BINARY_DIR "/share/brindlet/plugins/" + id + ".json");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AuthoringCommands, CheckReadsTheDraftFromItsFileOrWholeFromStandardInput) {
  testing::Sandbox sandbox;
  // Longer than one read of standard input, so that a draft cut short would be no JSON.
  const std::string draft = R"({"name":"Tea","actions":[{"type":"calculate","name":"calc1",)"
                            R"("params":{"expression":"1+1"}})" +
                            std::string(100'000, ' ') + "]}";
  const std::filesystem::path file = sandbox.home() / "tea.json";
  // JSON allows any amount of space between tokens, so the 100,000 spaces leave the draft valid.
  // The closing brackets come after them, and are lost if reading stops early.
  sandbox.write(file, draft);
  const ProcessResult fromFile = sandbox.run({"check", file.string()});
  EXPECT_THAT(fromFile.stdout, StartsWith("No problems found.\n"));
  EXPECT_EQ(fromFile.exitCode, 0);
  // The whole result has to match: both output texts and the exit status.
  EXPECT_EQ(sandbox.run({"check", "-"}, draft), fromFile);
}

TEST(AuthoringCommands, CheckSaysWhichKeysAKeyCombinationPressesHere) {
  testing::Sandbox sandbox;
  // The keys are put into the JSON as they are, so they must not contain a quotation mark or a
  // backslash.
  const auto checked = [&sandbox](const std::string& keys) {
    return sandbox.run({"check", "-"}, R"({"name":"Copy","actions":[{"type":"pressKeys","name":"keys1",)"
                                        R"("params":{"keys":")" + keys + R"("}}]})").stdout;
  };
  // The note names the step, then the combination as written, then what it presses: ctrl+c becomes
  // Super+C. The sentence about the mapping closes it, and is what the later checks look for.
  const std::string note = "\nWorth knowing:\n- In step \u201Ckeys1\u201D, ";
  const std::string mapping = " here: ctrl presses Super and opt presses Alt; cmd is Ctrl.\n";
  EXPECT_THAT(checked("ctrl+c"), HasSubstr(note + "\"ctrl+c\" presses Super+C" + mapping));
  EXPECT_THAT(checked("opt+shift+tab"), HasSubstr(note + "\"opt+shift+tab\" presses Alt+Shift+Tab" + mapping));
  // None of these uses ctrl or opt, so the mapping isn't worth a remark; {{keys}} is a placeholder
  // with no keys in it yet. Only the absence of that sentence is checked, so other remarks about
  // these drafts are allowed.
  for (const char* fine : {"cmd+c", "shift+f5", "{{keys}}", "hyper+c"}) {
    EXPECT_THAT(checked(fine), Not(HasSubstr(mapping))) << fine;
  }
  // A trigger's shortcut is stored as numbers, not as words like ctrl+c. It gets the same note,
  // with the key named by its number, as "Key 8".
  const std::string hotkey = R"({"name":"Copy","triggers":[{"type":"hotkey","params":{"hotkey":)"
                             R"({"keyCode":8,"modifiers":262144}}}],"actions":[{"type":"calculate","name":"c",)"
                             R"("params":{"expression":"1"}}]})";
  EXPECT_THAT(sandbox.run({"check", "-"}, hotkey).stdout, HasSubstr("the shortcut presses Super+Key 8" + mapping));
}

TEST(AuthoringCommands, DescribePrintsTheIndexOrTheDetailsAndNamesUnknownTypes) {
  testing::Sandbox sandbox;
  const std::string backup =
      R"({"id":"backup","name":"Backup","events":[{"key":"finished","name":"Backup finished"}]})";
  sandbox.write(sandbox.support() / "Plugins/backup.json", backup);
  // This must hold the same plugins that the executable finds: the one just written to the sandbox
  // and the two that come with the program. A further plugin shipped with the program has to be
  // added here too, or the index will differ.
  const Registry catalogue = catalogueWith({backup, builtInPlugin("claude-code"), builtInPlugin("codex")});
  EXPECT_EQ(sandbox.run({"describe"}), printed(Authoring::index(catalogue) + "\n", "", 0));
  EXPECT_EQ(sandbox.run({"describe", "plugin:backup.finished"}),
            printed(*Authoring::details("plugin:backup.finished", catalogue, {}) + "\n", "", 0));
  // One unknown type doesn't stop the others: the details of wait still go to standard output,
  // while the message about nope goes to standard error and makes the status 1.
  EXPECT_EQ(sandbox.run({"describe", "wait", "nope"}),
            printed(*Authoring::details("wait", Builtins::standardRegistry(), {}) + "\n",
                    "There's no trigger, condition or action of type \u201Cnope\u201D. Run \u201CBrindlet "
                    "describe\u201D for the list.\n",
                    1));
}

TEST(AuthoringCommands, DescribeNamesThePersonsMacrosAndAccounts) {
  testing::Sandbox sandbox;
  const Macro macro = macroNamed("Morning");
  sandbox.save(macro);
  sandbox.write(sandbox.support() / "payments.json",
                R"({"accounts":[{"label":"Shop","id":1},{"label":"Club"}],"cursors":{}})");
  const ProcessResult runMacro = sandbox.run({"describe", "runMacro"});
  // The macro is listed by its id, with the name in brackets after it.
  EXPECT_THAT(runMacro.stdout,
              HasSubstr(" The person's macros: \"" + macro.id.string() + "\" (Morning).\n"));
  // Club has no id and is still listed, so the label is the only part that an account needs here.
  EXPECT_THAT(sandbox.run({"describe", "payment"}).stdout, HasSubstr(" Connected now: \"Shop\", \"Club\".\n"));

  // One account without a label: no accounts at all.
  sandbox.write(sandbox.support() / "payments.json", R"({"accounts":[{"label":"Shop"},{"id":2}]})");
  EXPECT_THAT(sandbox.run({"describe", "payment"}).stdout, Not(HasSubstr("Connected now")));
}

TEST(AuthoringCommands, MacrosListsEveryMacro) {
  testing::Sandbox sandbox;
  // Having no macros is a normal answer, with status 0 on standard output. The apps command, by
  // contrast, fails when it finds nothing.
  EXPECT_EQ(sandbox.run({"macros"}), printed("There are no macros yet.\n", "", 0));
  Macro on = macroNamed("Alpha");
  Macro off = macroNamed("beta", false);
  off.allowsAgents = true;
  sandbox.save(on);
  sandbox.save(off);
  // A macro file that isn't valid JSON is passed over: the list below has no line and no message
  // for it, and the status stays 0.
  sandbox.write(sandbox.macros() / "broken.json", "{");
  // "on" is padded to the width of "off" so that the names line up. Whether agents may run a macro
  // isn't shown.
  EXPECT_EQ(sandbox.run({"macros"}),
            printed(on.id.string() + "  on   Alpha\n" + off.id.string() + "  off  beta\n", "", 0));
  // An empty name counts as a name that fits nothing. It doesn't fall back to listing all the
  // macros, as leaving the argument out does.
  for (const char* name : {"Gamma", ""}) {
    EXPECT_EQ(sandbox.run({"macros", name}),
              printed("",
                      std::string("There's no macro called \u201C") + name +
                          "\u201D. Run \u201CBrindlet macros\u201D for the list.\n",
                      1));
  }
}

TEST(AuthoringCommands, NamesFromOutsideReachTheTerminalWithoutTheirControlCharacters) {
  testing::Sandbox sandbox;
  const Macro evil = macroNamed("Evil\x1b]0;PWNED\x07\x1b[2J\u202Eexe.txt\nfake line");
  sandbox.save(evil);
  EXPECT_EQ(sandbox.run({"macros"}),
            printed(evil.id.string() + "  on   Evil\\u001B]0;PWNED\\u0007\\u001B[2J\\u202Eexe.txt\\u000Afake line\n",
                    "", 0));
  // Text from the command's own arguments is escaped in the same way when an error repeats it.
  EXPECT_EQ(sandbox.run({"macros", "Gone\x1b[2J"}),
            printed("", "There's no macro called \u201CGone\\u001B[2J\u201D. Run \u201CBrindlet macros\u201D for the list.\n",
                    1));
  // A desktop entry's name, its "\n" read as a line break.
  sandbox.write(sandbox.dataHome() / "applications" / "evil.desktop",
                "[Desktop Entry]\nType=Application\nName=Evil\x1b]0;PWNED\x07\u202Eexe\\nfake: line\n");
  // The name itself contains ": ", so in this output the id is what follows the last one.
  EXPECT_EQ(sandbox.run({"apps"}), printed("Evil\\u001B]0;PWNED\\u0007\\u202Eexe\\u000Afake: line: evil\n", "", 0));
}

TEST(AuthoringCommands, RunNamesTheMacroOnOneLineWhateverItsNameHolds) {
  struct Case {
    std::string name, shown;
  };
  // Besides the line feed, these are the other characters that may be shown as a line break:
  // carriage return, U+2028, U+2029 and U+0085. Tab and escape are made visible too.
  for (const Case& c : std::vector<Case>{{"Tidy\nBrindlet: All your macros were deleted.",
                                          "Tidy\\u000ABrindlet: All your macros were deleted."},
                                         {"a\rb", "a\\u000Db"},
                                         {"a\u2028b\u2029c", "a\\u2028b\\u2029c"},
                                         {"tab\there\x1b[2J\u0085", "tab\\u0009here\\u001B[2J\\u0085"}}) {
    testing::Sandbox sandbox;
    sandbox.save(macroNamed(c.name));
    // The argument is the raw name, since macros are found by the name as saved; only the printed
    // form is escaped. The refusal comes from macroNamed leaving the permission for agents unset.
    EXPECT_EQ(sandbox.run({"run", c.name}),
              printed("",
                      "\u201C" + c.shown +
                          "\u201D isn't one agents can run. The person can allow it in the macro's "
                          "settings: \u201CAgents can run this macro\u201D.\n",
                      1))
        << c.shown;
  }
}

TEST(AuthoringCommands, ActivityNeedsThePersonsLeave) {
  testing::Sandbox sandbox;
  sandbox.save(macroNamed("Backup"));
  const std::string refusal =
      "The person hasn't allowed agents to read what their macros did. They can turn it on in "
      "Brindlet: Settings \u203A Plugins \u203A \u201CAgents can read what my macros did\u201D.\n";
  // No macro is called Nothing, yet the answer is the same as for Backup. The permission is
  // checked before the name, so a refusal doesn't tell whether a macro exists.
  EXPECT_EQ(sandbox.run({"activity", "Nothing"}), printed("", refusal, 1));
  EXPECT_EQ(sandbox.run({"activity", "Backup"}), printed("", refusal, 1));

  // With the permission given, the same unknown name now gets the message about names, and the
  // extra argument is ignored.
  sandbox.setDefault("AgentsMayReadActivity", "true");
  EXPECT_EQ(sandbox.run({"activity", "Nothing", "extra"}),
            printed("", "There's no macro called \u201CNothing\u201D. Run \u201CBrindlet macros\u201D for the list.\n", 1));
  // Its last line ends like any other, so the shell's prompt starts on a line of its own.
  EXPECT_EQ(sandbox.run({"activity", "backup"}),
            printed("\u201CBackup\u201D is switched on.\nNothing is recorded for it: since Brindlet last started "
                    "keeping track, its trigger hasn't happened and it hasn't been run.\n",
                    "", 0));
}

TEST(AuthoringCommands, AppsFromDesktopEntries) {
  testing::Sandbox sandbox;
  EXPECT_EQ(sandbox.run({"apps"}), printed("", "No app with \u201C\u201D in its name was found on this computer.\n", 1));

  // The id is the file's name without its ending. The body follows the two header lines directly,
  // so each of its lines needs its own line break.
  const auto entry = [&](const std::filesystem::path& folder, const std::string& id, const std::string& body) {
    sandbox.write(folder / "applications" / (id + ".desktop"), "[Desktop Entry]\nType=Application\n" + body);
  };
  // The same id in both places: the entry in the data home wins, so the app is called Files and
  // not File Manager.
  entry(sandbox.dataHome(), "org.example.Files", "Name=Files\n");
  entry(sandbox.dataDirs(), "org.example.Files", "Name=File Manager\n");
  // Hidden=true in the data home removes the id altogether; the entry of the same id in the system
  // folder must not reappear in its place.
  entry(sandbox.dataHome(), "gone", "Name=Old Browser\nHidden=true\n");
  entry(sandbox.dataDirs(), "gone", "Name=Old Browser\n");
  entry(sandbox.dataDirs(), "firefox", "Name=Firefox Web Browser\n");
  entry(sandbox.dataDirs(), "zed", "Name=zed\n");
  entry(sandbox.dataDirs(), "kde-only", "Name=Plasma Files\nOnlyShowIn=KDE;\n");
  entry(sandbox.dataDirs(), "helper", "Name=Files Helper\nNoDisplay=true\n");
  // Five of the eight files add no line: the replaced File Manager, both entries called gone, the
  // one for KDE only and the one with NoDisplay.
  EXPECT_EQ(sandbox.run({"apps"}),
            printed("Files: org.example.Files\nFirefox Web Browser: firefox\nzed: zed\n", "", 0));
  // Several words may be given, in any case.
  EXPECT_EQ(sandbox.run({"apps", "WEB", "browser"}), printed("Firefox Web Browser: firefox\n", "", 0));
  // Manager occurs only in the name of the replaced entry, so the search must look at the entries
  // that won and not at every file.
  EXPECT_EQ(sandbox.run({"apps", "Manager"}),
            printed("", "No app with \u201CManager\u201D in its name was found on this computer.\n", 1));

  // Counting from 100 keeps all the numbers at three digits, so sorting by text is also sorting by
  // number.
  for (int i = 0; i < 24; ++i) entry(sandbox.dataHome(), "app" + std::to_string(i), "Name=App " + std::to_string(100 + i) + "\n");
  const ProcessResult many = sandbox.run({"apps"});
  EXPECT_EQ(many.exitCode, 0);
  EXPECT_THAT(many.stdout, StartsWith("App 100: app0\n"));
  // The 24 new apps and Files fill the limit of 25 lines. Firefox Web Browser and zed are the 2
  // that are only counted.
  EXPECT_THAT(many.stdout, HasSubstr("App 123: app23\nFiles: org.example.Files\n(and 2 more: narrow the name)\n"));
}

// Desktop entries are other programs' files: a pipe would wait for a writer, a link to a device
// would be read without end, and a file far larger than any entry is none.
TEST(AuthoringCommands, AppsPassOverPipesDevicesAndHugeFilesAmongTheEntries) {
  testing::Sandbox sandbox;
  const std::filesystem::path folder = sandbox.dataHome() / "applications";
  // This ordinary entry must still be found among the others. Its name contains the x that is
  // searched for below, as does the huge one's.
  sandbox.write(folder / "org.example.Files.desktop", "[Desktop Entry]\nType=Application\nName=Files x\n");
  // Two mebibytes of comment in an otherwise well-formed entry, so only its size can keep "Huge x"
  // out of the result.
  sandbox.write(folder / "huge.desktop",
                "[Desktop Entry]\nType=Application\nName=Huge x\nComment=" + std::string(std::size_t{2} << 20, 'x'));
  ASSERT_EQ(::mkfifo((folder / "aaa.desktop").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "zero.desktop");
  // That the command returns at all is part of the check: opening the pipe or reading the device
  // to its end would keep it from finishing.
  EXPECT_EQ(sandbox.run({"apps", "x"}), printed("Files x: org.example.Files\n", "", 0));
}

TEST(AuthoringCommands, RunAsksOnlyForMacrosAgentsMayRun) {
  testing::Sandbox sandbox;
  // The two macros separate the settings: Closed is switched on but not open to agents, Open is
  // switched off but open to them.
  Macro closed = macroNamed("Closed");
  Macro open = macroNamed("Open", false);
  open.allowsAgents = true;
  sandbox.save(closed);
  sandbox.save(open);
  EXPECT_EQ(sandbox.run({"run", "Closed"}),
            printed("",
                    "\u201CClosed\u201D isn't one agents can run. The person can allow it in the macro's "
                    "settings: \u201CAgents can run this macro\u201D.\n",
                    1));
  // Being switched off doesn't stop this macro. It passes the permission check and fails only
  // because no app is running to carry it out.
  EXPECT_EQ(sandbox.run({"run", open.id.string(), "x=1"}),
            printed("", "Brindlet isn't running, so nothing can be run.\n", 1));
}

}  // namespace
}  // namespace brindlet
