/*
 * Keeps proposals as files in one folder and the answers to them in a single JSON file beside
 * them. A proposal enters through add(), is listed by waiting() and leaves through decide(), which
 * records the answer before it removes the file; status() looks in the same order, answers first
 * and then files. The methods hold no state between calls, so each reads the disk afresh. An id
 * becomes a file name, which is why ids given by callers pass namesOneFile() before their file is
 * touched.
 */
#include "exchange/proposals.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "base/atomic_file.h"
#include "exchange/macro_exchange.h"
#include "stores/json_file.h"
#include "model/json.h"
#include "logic/quoted.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet {
namespace fs = std::filesystem;
namespace {

std::optional<Proposals::Outcome> outcomeFromRaw(std::string_view raw) {
  // Compares with rawValue(), so the spellings are kept in one place; a new outcome has to be
  // added to this list to be readable.
  for (Proposals::Outcome outcome :
       {Proposals::Outcome::waiting, Proposals::Outcome::accepted, Proposals::Outcome::declined}) {
    if (rawValue(outcome) == raw) return outcome;
  }
  return std::nullopt;
}

std::optional<Proposals::Decision> decisionFrom(const Value& json) {
  const Value* name = json.find("name");
  const Value* outcome = json.find("outcome");
  const Value* date = json.find("date");
  if (name == nullptr || !name->isString() || outcome == nullptr || !outcome->isString() ||
      date == nullptr || !date->isString()) {
    return std::nullopt;
  }
  std::optional<Proposals::Outcome> parsedOutcome = outcomeFromRaw(*outcome->stringPayload());
  std::optional<Timestamp> parsedDate = parseIso8601(*date->stringPayload());
  if (!parsedOutcome || !parsedDate) return std::nullopt;
  return Proposals::Decision{*name->stringPayload(), *parsedOutcome, *parsedDate};
}

Value decisionValue(const Proposals::Decision& decision) {
  return Value(Value::Dict{{"name", decision.name},
                           {"outcome", std::string(rawValue(decision.outcome))},
                           {"date", iso8601String(decision.date)}});
}

// The path with "." and ".." resolved and without a trailing slash; links stay as written.
fs::path standardized(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  // "folder/" has an empty file name and becomes "folder", so both spellings compare equal. The
  // root "/" has no relative part and stays as it is.
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

// When the entry came into being, or else when it last changed; the distant past when neither
// can be read.
Timestamp creationDate(const fs::path& path) {
  struct statx info {};
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0) {
    return Timestamp::min();
  }
  // The mask says which times the file system really supplied; birth time is not available on all
  // of them, and an unsupplied field must not be used as a date.
  const statx_timestamp* stamp = (info.stx_mask & STATX_BTIME) != 0   ? &info.stx_btime
                                 : (info.stx_mask & STATX_MTIME) != 0 ? &info.stx_mtime
                                                                      : nullptr;
  if (stamp == nullptr) return Timestamp::min();
  return Timestamp(std::chrono::duration_cast<Timestamp::duration>(
      std::chrono::seconds(stamp->tv_sec) + std::chrono::nanoseconds(stamp->tv_nsec)));
}

// An id that is one plain file name, so that it cannot reach outside the folder.
bool namesOneFile(std::string_view id) {
  return !id.empty() && id != "." && id != ".." && id.find('/') == std::string_view::npos;
}

}  // namespace

std::string Proposals::randomId() {
  constexpr std::size_t idLength = 8;
  // A UUID's first dash comes after its eighth digit, so the cut holds digits only.
  return text::lowercased(Uuid::random().string().substr(0, idLength));
}

// These words are written to decisions.json and read back by outcomeFromRaw(), so changing one
// makes existing files unreadable.
std::string_view rawValue(Proposals::Outcome outcome) {
  switch (outcome) {
    case Proposals::Outcome::waiting:
      return "waiting";
    case Proposals::Outcome::accepted:
      return "accepted";
    case Proposals::Outcome::declined:
      return "declined";
  }
  return "waiting";
}

// Does not check the id. One with a slash could lead out of the folder, and one starting with a
// slash would replace the folder altogether, so decide() and status() check first.
fs::path Proposals::file(std::string_view id) const {
  return directory_ / (std::string(id) + "." + std::string(MacroExchange::fileExtension));
}

std::optional<std::string> Proposals::id(const fs::path& file) const {
  if (file.extension() != "." + std::string(MacroExchange::fileExtension)) return std::nullopt;
  if (standardized(file.parent_path()) != standardized(directory_)) return std::nullopt;
  // Only the last extension is taken off, so "a.b.brindlet" gives "a.b", the reverse of file().
  return file.stem().string();
}

std::string Proposals::add(const Macro& macro, const std::optional<Uuid>& replacing,
                           std::string_view proposedBy) const {
  // Encoded first, so a macro that cannot be encoded throws before anything is written.
  const std::string bytes = MacroExchange::propose(macro, replacing, proposedBy);
  // An answered id must not be used again: status() looks at the answers first and would report
  // the old one for the new proposal. Files are checked without following links, so a dangling
  // link also counts as taken. The loop ends only at a free id, so an id source must not keep
  // repeating itself.
  const std::map<std::string, Decision> answered = decisions();
  std::string id = drawId_();
  std::error_code ignored;
  while (answered.contains(id) || fs::exists(fs::symlink_status(file(id), ignored))) id = drawId_();
  JsonFile::refuseUnreadable(bytes);
  AtomicFile::write(file(id), bytes);
  return id;
}

std::vector<fs::path> Proposals::waiting() const {
  // Proposals and answers whose saving was interrupted leave temporary files beside them.
  AtomicFile::removeLeftoversIn(directory_, "." + std::string(MacroExchange::fileExtension));
  AtomicFile::removeLeftoversOf(decisionsFile());
  std::vector<std::pair<Timestamp, fs::path>> found;
  std::error_code error;
  // A folder that cannot be opened gives an empty list, and an error on the way ends the listing
  // with what was found so far.
  for (fs::directory_iterator it(directory_, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    if (path.extension() != "." + std::string(MacroExchange::fileExtension)) continue;
    // The date is read once per file, so the order cannot shift while sorting. Files without a
    // readable date come first.
    found.emplace_back(creationDate(path), path);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<fs::path> paths;
  paths.reserve(found.size());
  for (auto& entry : found) paths.push_back(std::move(entry.second));
  return paths;
}

std::map<std::string, Proposals::Decision> Proposals::decisions() const { return answers(false); }

std::map<std::string, Proposals::Decision> Proposals::answers(bool toChange) const {
  const auto decode = [](const Value& json) -> std::optional<std::map<std::string, Decision>> {
    const Value::Dict* entries = json.dictPayload();
    if (entries == nullptr) return std::nullopt;
    std::map<std::string, Decision> read;
    for (const auto& [id, entry] : *entries) {
      std::optional<Decision> decision = decisionFrom(entry);
      // One bad entry refuses the whole file. decide() writes back all it has read, so skipping
      // the entry would lose it at the next answer.
      if (!decision) return std::nullopt;
      read.emplace(id, std::move(*decision));
    }
    return read;
  };
  // Only a change sets an unusable file aside: the command line reads the file too.
  return (toChange ? JsonFile::loadOwn(decisionsFile(), "the answers to its proposals", unreadable_, decode)
                   : JsonFile::read(decisionsFile(), decode))
      .value_or(std::map<std::string, Decision>{});
}

void Proposals::decide(std::string_view id, std::string_view name, bool accepted,
                       Timestamp at) const {
  std::map<std::string, Decision> answers = this->answers(true);
  // A second answer to the same id replaces the first.
  answers.insert_or_assign(
      std::string(id),
      Decision{std::string(name), accepted ? Outcome::accepted : Outcome::declined, at});
  if (answers.size() > keptDecisions) {
    std::vector<std::pair<Timestamp, std::string>> byDate;
    for (const auto& [key, decision] : answers) byDate.emplace_back(decision.date, key);
    std::stable_sort(byDate.begin(), byDate.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Removes from the oldest on: with 103 answers the first three go. The new answer is no
    // exception, so one dated before all the others is itself dropped.
    for (std::size_t i = 0; answers.size() > keptDecisions; ++i) answers.erase(byDate[i].second);
  }
  Value::Dict document;
  for (const auto& [key, decision] : answers) document.emplace(key, decisionValue(decision));
  try {
    // Written before the proposal file is removed, so that in between status() finds the answer
    // instead of no proposal at all.
    AtomicFile::write(decisionsFile(), json::write(Value(std::move(document))));
  } catch (const BrindletError&) {
    // The old answers stay as they were; the person's choice still takes effect.
  }
  // The answer is recorded under any id, but a file is removed only for a plain name; a file that
  // is already gone is no error.
  if (namesOneFile(id)) {
    std::error_code ignored;
    fs::remove(file(id), ignored);
  }
}

std::string Proposals::status(std::string_view id) const {
  if (namesOneFile(id)) {
    // Answers come before files, so a proposal whose file could not be removed still counts as
    // answered.
    const std::map<std::string, Decision> answers = decisions();
    if (auto found = answers.find(std::string(id)); found != answers.end()) {
      const std::string name = brindlet::quoted(found->second.name);
      if (found->second.outcome == Outcome::accepted) return "The person accepted " + name + ".";
      return "The person declined " + name +
             ". Ask them what they'd like changed before offering it again.";
    }
    std::error_code ignored;
    if (fs::exists(file(id), ignored)) return "It's waiting for the person to look at it.";
  }
  return "There's no proposal " + brindlet::quoted(id) + ".";
}

}  // namespace brindlet
