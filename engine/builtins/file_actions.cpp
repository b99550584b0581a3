// The file steps (Move or Copy File, Check File, List Folder, Read File, Write File) and the
// list they share with the web request.
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/time.h"
#include "builtins/builtins.h"
#include "builtins/category.h"
#include "builtins/file_ops.h"
#include "builtins/file_paths.h"
#include "builtins/file_times.h"
#include "builtins/folder_listing.h"
#include "builtins/helpers/dates.h"
#include "builtins/text_files.h"
#include "builtins/web_request.h"
#include "process/child_process.h"
#include "text/text.h"

namespace brindlet::Builtins {

namespace {

// Hands over seconds and nanoseconds separately, so that fileTime can hold a far-off date at the
// clock's ends and still keep the fraction of a second.
Timestamp timestamp(const statx_timestamp& t) { return fileTime(t.tv_sec, t.tv_nsec); }

// "2026-11-28 14:05" in the person's time zone.
Value startText(Timestamp date) { return DateParsing::fields(date, TimeZone::current()).at("start"); }

// Reads the settings and leaves the rest to FileOps::perform, which normalises both paths, picks a
// free name and gives back where the item landed. That can differ from "to": moving a.pdf to an
// existing folder /docs gives /docs/a.pdf. There is no co_await in the body, so the file work runs
// to its end on the thread that resumes the coroutine.
asio::awaitable<Value::Dict> moveFile(Params params, ActionContext) {
  // Only the exact text "copy" copies; any other value moves.
  const bool copy = params.string("operation") == "copy";
  const std::string from = params.requiredString("from");
  const std::string to = params.requiredString("to");
  co_return Value::Dict{{"path", FileOps::perform(copy, from, to)}};
}

// Looks the item up with one statx call and answers with the full set of keys whether or not it is
// there. A missing item is a normal result, not an error: exists and isFolder are false, size is 0
// and both dates are empty, while name, folder and extension still come from the path's text.
asio::awaitable<Value::Dict> fileInfo(Params params, ActionContext) {
  // Normalising drops a trailing slash, so "/docs/a/" gives the name "a" rather than an empty one.
  const std::string path = normalizePath(params.requiredString("path"));
  struct statx status {};
  // Flags of 0 make statx follow a link, so the answer describes what the link leads to, and a
  // link that leads nowhere counts as not existing.
  const bool exists = ::statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_SIZE | STATX_BTIME | STATX_MTIME,
                              &status) == 0;
  // The fields of status mean something only after a successful call, hence the test of exists
  // before each use.
  const bool isFolder = exists && S_ISDIR(status.stx_mode);
  Value created("");
  Value modified("");
  // stx_mask tells which fields were filled in. Not every file system records a creation time, and
  // without this test a missing one would show as a date around the start of 1970.
  if (exists && (status.stx_mask & STATX_BTIME)) created = startText(timestamp(status.stx_btime));
  if (exists && (status.stx_mask & STATX_MTIME)) modified = startText(timestamp(status.stx_mtime));
  // A view into path, which therefore has to outlive the building of the dictionary.
  const std::string_view name = lastPathComponent(path);
  // The size becomes a double, exact up to 2^53 bytes. The extension is lowercased, so "Photo.PNG"
  // and "photo.png" both give "png".
  co_return Value::Dict{
      {"exists", exists},
      {"isFolder", isFolder},
      {"name", name},
      {"folder", std::filesystem::path(path).parent_path().string()},
      {"size", exists && (status.stx_mask & STATX_SIZE) ? static_cast<double>(status.stx_size) : 0.0},
      {"extension", text::lowercased(pathExtension(name))},
      {"created", created},
      {"modified", modified},
  };
}

// The member pointer picks which text of each item is joined, so paths and names share one loop.
// Items /a/x and /a/y give two lines with no line break after the last; no items give empty text.
std::string joinedLines(const std::vector<FolderListing::Item>& items, std::string FolderListing::Item::*field) {
  std::string joined;
  for (const FolderListing::Item& item : items) {
    if (!joined.empty()) joined += '\n';
    joined += item.*field;
  }
  return joined;
}

// Turns the settings' texts into FolderListing's types and has it find, filter and sort in one
// call. All three outputs come from that one list, so paths and names run in the same order and
// count agrees with both.
asio::awaitable<Value::Dict> listFolder(Params params, ActionContext) {
  const std::string folder = params.requiredString("folder");
  const std::string matching = params.string("matching");
  // A text that names no kind falls back to files, the default the descriptor declares; the order
  // below falls back to name in the same way.
  const auto kinds = FolderListing::kindsFromRaw(params.string("kinds")).value_or(FolderListing::Kinds::files);
  const bool subfolders = params.boolean("subfolders");
  const auto order = FolderListing::orderFromRaw(params.string("order")).value_or(FolderListing::Order::name);
  // Throws when the folder is missing, is a file or can't be opened, so the step fails then
  // instead of answering with a count of 0.
  const std::vector<FolderListing::Item> items = FolderListing::items(folder, matching, kinds, subfolders, order);
  co_return Value::Dict{{"paths", joinedLines(items, &FolderListing::Item::path)},
                        {"names", joinedLines(items, &FolderListing::Item::name)},
                        {"count", items.size()}};
}

asio::awaitable<Value::Dict> readFile(Params params, ActionContext) {
  co_return Value::Dict{{"contents", TextFiles::read(expandingTilde(params.requiredString("path")))}};
}

// Gives back the path with "~" expanded, so a later step gets the place that was written to and
// not the short form.
asio::awaitable<Value::Dict> writeFile(Params params, ActionContext) {
  const std::string path = expandingTilde(params.requiredString("path"));
  const std::string contents = params.string("contents");
  TextFiles::write(path, contents, params.boolean("append"));
  co_return Value::Dict{{"path", path}};
}

// Fills in what the file steps' descriptors share in shape and puts them under Files & Web.
// Params, outputs and risk stay at their defaults here; fileActions sets them afterwards.
ActionDescriptor fileDescriptor(std::string type, std::string name, std::string summary, std::string icon,
                                std::string namePrefix, bool readOnly) {
  // Designated initialisers have to follow the order in which ActionDescriptor declares its
  // fields.
  return {.type = std::move(type),
          .name = std::move(name),
          .summary = std::move(summary),
          .icon = std::move(icon),
          .category = std::string(Category::filesAndWeb),
          .namePrefix = std::move(namePrefix),
          .readOnly = readOnly};
}

// Pairs each descriptor with the coroutine above that runs it. The two are tied together only by
// text: a param key must equal the one read through Params, and an output key the one in the
// returned dictionary. Renaming "subfolders" here alone would cut the setting off from listFolder.
std::vector<ActionDefinition> fileActions() {
  ActionDefinition move{.descriptor = fileDescriptor("moveFile", "Move or Copy File",
                                                     "Move, rename or copy a file or folder", "folder.badge.plus",
                                                     "move", false),
                        .run = moveFile};
  // The value "copy" is what both moveFile and the risk rule below compare with, so it has to
  // change in all three places together.
  move.descriptor.params = {
      {.key = "operation", .label = "Do",
       .kind = ParamKind::choice({{.value = "move", .label = "Move"}, {.value = "copy", .label = "Copy"}}),
       .defaultValue = "move"},
      {.key = "from", .label = "Item", .kind = ParamKind::file(), .required = true},
      {.key = "to", .label = "To", .kind = ParamKind::file(),
       .help = "A folder to put it in, or a full new path to rename it. A folder that doesn't exist yet is made. "
               "A path with no ending, like ~/Downloads/Installers, is taken to be a folder when the file has "
               "one, like .pdf. Nothing is ever overwritten: if the name is taken, a number is added to it.",
       .required = true},
  };
  move.descriptor.outputs = {{.key = "path", .label = "Where it ended up"}};
  // A rule instead of a fixed row, because the wording depends on the settings: "copy" from a.txt
  // to /docs gives "Copies a file" with "a.txt → /docs". It shows the settings, not the final
  // path, which is chosen only when the step runs.
  move.descriptor.risk = {.review = RiskStatement::rule([](const Step& step) {
    return std::optional(RiskRow{entryText(step.params, "operation") == "copy" ? "Copies a file" : "Moves a file",
                                 entryText(step.params, "from") + " \u2192 " + entryText(step.params, "to"),
                                 RiskLevel::changes});
  })};

  ActionDefinition info{.descriptor = fileDescriptor("fileInfo", "Check File",
                                                     "Find out whether a file or folder exists, its size and dates",
                                                     "doc.questionmark", "check", true),
                        .run = fileInfo};
  info.descriptor.params = {{.key = "path", .label = "File or folder", .kind = ParamKind::file(), .required = true}};
  // One entry for each key fileInfo returns. The dates have the form startText gives, and are
  // empty when the item or its date is missing.
  info.descriptor.outputs = {
      {.key = "exists", .label = "Whether it exists (true, false)"},
      {.key = "isFolder", .label = "Whether it's a folder (true, false)"},
      {.key = "name", .label = "Its name"},
      {.key = "folder", .label = "The folder it's in"},
      {.key = "size", .label = "Size in bytes"},
      {.key = "extension", .label = "Its ending, without the dot (png)"},
      {.key = "created", .label = "When it was created (2026-11-28 14:05)"},
      {.key = "modified", .label = "When it was last changed (2026-11-28 14:05)"},
  };
  info.descriptor.risk = ActionRisk::none();

  ActionDefinition list{.descriptor = fileDescriptor("listFolder", "List Folder",
                                                     "Find the files in a folder, to go through one by one",
                                                     "list.bullet.rectangle", "list", true),
                        .run = listFolder};
  // The values for kinds and order must be texts that kindsFromRaw and orderFromRaw know; an
  // unknown one would not fail but act as files or name.
  list.descriptor.params = {
      {.key = "folder", .label = "Folder", .kind = ParamKind::file(), .placeholder = "~/Pictures/Screenshots",
       .required = true},
      {.key = "matching", .label = "Only if named", .kind = ParamKind::text(), .placeholder = "*.png, *.jpg",
       .help = "Only items whose name fits one of these, separated by commas. * stands for any text, ? for any "
               "one character; capitals don't matter. Leave empty for any name."},
      {.key = "kinds", .label = "List",
       .kind = ParamKind::choice({{.value = "files", .label = "Files"},
                                  {.value = "folders", .label = "Folders"},
                                  {.value = "both", .label = "Files and folders"}}),
       .defaultValue = "files"},
      {.key = "subfolders", .label = "Include subfolders", .kind = ParamKind::boolean(), .defaultValue = false},
      {.key = "order", .label = "In order of",
       .kind = ParamKind::choice({{.value = "name", .label = "Name"},
                                  {.value = "newest", .label = "Newest first"},
                                  {.value = "oldest", .label = "Oldest first"}}),
       .defaultValue = "name"},
  };
  list.descriptor.outputs = {{.key = "paths", .label = "Their paths, one per line, for For Each"},
                             {.key = "names", .label = "Their names, one per line"},
                             {.key = "count", .label = "How many (12)"}};
  // Reviewed although the step is read-only, because it reads personal data. "folder" is the key
  // of the setting declared above.
  list.descriptor.risk = {.review = RiskStatement::row("Lists what's in a folder", "folder", RiskLevel::reaches),
                          .readsPersonalData = true};

  ActionDefinition read{.descriptor = fileDescriptor("readFile", "Read File", "Read a text file", "doc.text", "file",
                                                     true),
                        .run = readFile};
  // Shifting right by 20 divides by 1048576, so a limit of 10485760 bytes would read as 10 MB. The
  // help text follows the constant when that changes.
  read.descriptor.params = {{.key = "path", .label = "File", .kind = ParamKind::file(),
                             .help = "A text file of up to " + std::to_string(TextFiles::maxReadBytes >> 20) + " MB",
                             .required = true}};
  read.descriptor.outputs = {{.key = "contents", .label = "Contents"}};
  read.descriptor.risk = {.review = RiskStatement::row("Reads a file", "path", RiskLevel::reaches),
                          .readsPersonalData = true};

  ActionDefinition write{.descriptor = fileDescriptor("writeFile", "Write File", "Write or append text to a file",
                                                      "square.and.pencil", "write", false),
                         .run = writeFile};
  write.descriptor.params = {
      {.key = "path", .label = "File", .kind = ParamKind::file(), .required = true},
      {.key = "contents", .label = "Text", .kind = ParamKind::multiline(),
       .help = "Written exactly as given. No line break is added, so end it with one when appending lines."},
      {.key = "append", .label = "Append to existing file", .kind = ParamKind::boolean(), .defaultValue = false,
       .help = "The file is made if it doesn't exist."},
  };
  write.descriptor.outputs = {{.key = "path", .label = "Full path"}};
  // One fixed row serves for both writing and appending, so no rule is needed as for Move or Copy
  // File.
  write.descriptor.risk = {.review = RiskStatement::row("Writes to a file", "path", RiskLevel::changes)};

  return {std::move(move), std::move(info), std::move(list), std::move(read), std::move(write)};
}

}  // namespace

// Built on the first call and shared by reference from then on; C++ makes the initialisation of a
// local static thread-safe. The web request comes first, then the file steps in the order
// fileActions returns them.
const std::vector<ActionDefinition>& filesAndWeb() {
  static const std::vector<ActionDefinition> list = [] {
    std::vector<ActionDefinition> all{webRequest()};
    // The temporary vector lives as long as the loop, so its elements can be moved out.
    for (ActionDefinition& file : fileActions()) all.push_back(std::move(file));
    return all;
  }();
  return list;
}

}  // namespace brindlet::Builtins
