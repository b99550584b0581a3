/*
 * Keeps earlier versions of each macro as JSON files in a folder named by the macro's id, with the
 * date carried by the file name alone. Both public operations start from stored, which lists the
 * readable versions newest first. versions only reads; keep compares the macro with the newest
 * version, writes a new file if it differs and enough time has passed, then removes the oldest
 * beyond the limit.
 */
#include "stores/macro_history.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <system_error>

#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "stores/json_file.h"
#include "text/text.h"

namespace brindlet {

namespace fs = std::filesystem;

namespace {

// The instant a version file's name gives: seconds since 1970 as a finite decimal number.
std::optional<Timestamp> dateOfName(const std::string& stem) {
  // A name that isn't a finite number gives no date, and stored passes over such a file.
  std::optional<double> seconds = text::parseNumber(stem);
  if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
  return fromSecondsSince2001(*seconds - static_cast<double>(unixTimeOf2001));
}

// Whole seconds since 1970, to the nearest second (a half to the even one), and ".json".
std::string fileNameOf(Timestamp date) {
  // Dates that round to the same second share a file name, so the later write replaces the earlier
  // one. Halves go to the even second: 1000.5 gives 1000 and 1001.5 gives 1002.
  const double seconds = secondsSince2001(date) + static_cast<double>(unixTimeOf2001);
  return text::formatNumber(std::nearbyint(seconds)) + ".json";
}

}  // namespace

// Pairs a version with the file it came from, which keep needs to delete it.
struct MacroHistory::StoredVersion {
  Version version;
  fs::path file;
};

std::vector<MacroHistory::StoredVersion> MacroHistory::stored(const Uuid& macroID, bool toChange) const {
  const auto decode = [](const Value& json) -> std::optional<Macro> {
    try {
      return Macro::fromValue(json);
    } catch (const BrindletError&) {
      // A macro that can't be decoded becomes an empty result, which is what makes loadOwn set the
      // file aside.
      return std::nullopt;
    }
  };
  const fs::path folder = directory_ / macroID.string();
  AtomicFile::removeLeftoversIn(folder, ".json");
  std::vector<StoredVersion> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path& file = it->path();
    if (file.extension() != ".json") continue;
    std::optional<Timestamp> date = dateOfName(file.stem().string());
    if (!date) continue;
    // Only a change sets an unusable version aside.
    std::optional<Macro> macro = toChange ? JsonFile::loadOwn(file, "an earlier version of a macro", unreadable_, decode)
                                          : JsonFile::read(file, decode);
    if (macro) found.push_back({{*date, std::move(*macro)}, file});
  }
  // A walk that fails partway gives no versions rather than some of them, and so does a folder
  // that doesn't exist yet. keep then has nothing to compare with and removes nothing.
  if (error) return {};
  std::stable_sort(found.begin(), found.end(), [](const StoredVersion& a, const StoredVersion& b) {
    return a.version.date > b.version.date;
  });
  return found;
}

std::vector<MacroHistory::Version> MacroHistory::versions(const Uuid& macroID) const {
  std::vector<Version> versions;
  for (StoredVersion& version : stored(macroID, false)) versions.push_back(std::move(version.version));
  return versions;
}

bool MacroHistory::keep(const Macro& macro, Timestamp now) const {
  const std::vector<StoredVersion> earlier = stored(macro.id, true);
  if (!earlier.empty()) {
    const Version& newest = earlier.front().version;
    // Only the newest version is compared, so a macro changed back to an older state is kept
    // again.
    if (newest.macro == macro) return false;
    const double elapsed = secondsBetween(newest.date, now);
    // With a spacing of 60, a change 59 seconds after the newest version is not kept and one after
    // 60 is. The newest date comes from its file name, so it is already rounded to a whole second.
    if (spacing > elapsed) return false;
  }

  const fs::path file = directory_ / macro.id.string() / fileNameOf(now);
  // The new version is written before old ones are removed, so a failed write costs no history.
  if (!JsonFile::write(file, macro.toValue(), {.pretty = true, .escapeSlashes = true})) return false;

  // The new version and the limit - 1 newest earlier ones stay.
  const std::size_t kept = static_cast<std::size_t>(std::max(limit, 1) - 1);
  // The list is newest first, so the tail holds the oldest. With a limit of 3, kept is 2: entries
  // 0 and 1 stay beside the new version and the rest go. A limit below 1 counts as 1, leaving just
  // the new one.
  for (std::size_t i = kept; i < earlier.size(); ++i) {
    // An earlier version under the same name was replaced by the write above; removing that path
    // would delete the new version.
    if (earlier[i].file == file) continue;
    std::error_code ignored;
    fs::remove(earlier[i].file, ignored);
  }
  return true;
}

}  // namespace brindlet
