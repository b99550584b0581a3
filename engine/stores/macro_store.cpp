/*
 * Loads, saves and deletes macros as JSON files in one folder, or works on the list in held_ when
 * the store was made with one. loadAll lists the files, reads them several at a time and lets
 * chosen settle duplicates, errors and order. On the way it refills sources_, which maps a macro's
 * id to the file it came from when that file isn't named by the id. Saving and removing look there
 * for a second file to clear away, so a store that hasn't run loadAll knows of none.
 */
#include "stores/macro_store.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "async/parallel_each.h"
#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "stores/json_file.h"
#include "text/text.h"

namespace brindlet {

namespace fs = std::filesystem;

namespace {

// Removes the file when it is there; the removal's failure as a BrindletError.
void removeIfPresent(const fs::path& file) {
  std::error_code error;
  fs::remove(file, error);
  if (error) throw BrindletError::message(error.message());
}

std::string ownFileName(const Uuid& macroID) { return macroID.string() + ".json"; }

// The comparison is exact: a file whose name differs from the id's text in letter case alone is
// not an own file, and chosen then records it as a source.
bool isOwnFile(const fs::path& file, const Uuid& macroID) {
  return file.filename() == ownFileName(macroID);
}

// Asks the file system instead of comparing names. Where letter case is ignored, a source that
// differs from the own file in case alone is that same file, and removing it after a save would
// delete the macro just written. A path that can't be examined gives false.
bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

// By name as a person expects, names alike in the order given; each name's key made once.
std::vector<Macro> sortedByName(std::vector<Macro> macros) {
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(macros.size());
  for (std::size_t index = 0; index < macros.size(); ++index) {
    keys.emplace_back(text::localizedCaseInsensitiveSortKey(macros[index].name), index);
  }
  // Equal keys are decided by the index, so the plain sort keeps ties in order: two macros named
  // "Mail" at 0 and 3 stay in that order.
  std::sort(keys.begin(), keys.end());
  std::vector<Macro> sorted;
  sorted.reserve(macros.size());
  for (const auto& [key, index] : keys) sorted.push_back(std::move(macros[index]));
  return sorted;
}

}  // namespace

bool MacroStore::exists() const {
  if (held_) return true;
  std::error_code error;
  return fs::exists(directory_, error);
}

fs::path MacroStore::fileOf(const Uuid& macroID) const {
  return directory_ / ownFileName(macroID);
}

bool MacroStore::isMacroFile(const fs::path& name) { return name.extension() == ".json"; }

std::vector<fs::path> MacroStore::macroFiles(const fs::path& directory) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (isMacroFile(it->path())) files.push_back(it->path());
  }
  // A listing that breaks off halfway also gives nothing, not the files found so far.
  if (error) return {};
  // All in one folder: the whole paths sort as their names do.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  return files;
}

// A BrindletError becomes the reading's text, so one bad file doesn't stop the others; other
// exceptions pass through.
MacroStore::FileReading MacroStore::read(fs::path file) {
  FileReading reading{std::move(file), std::nullopt, {}};
  try {
    reading.macro = Macro::fromJson(AtomicFile::readWhole(reading.file));
  } catch (const BrindletError& error) {
    reading.error = error.description();
  }
  return reading;
}

MacroStore::Loaded MacroStore::loadAll() {
  if (held_) return {.macros = *held_, .errors = {}};
  AtomicFile::removeLeftoversIn(directory_, ".json");
  std::vector<FileReading> readings = readEach(macroFiles(directory_));
  std::vector<FileReading*> pointers;
  for (FileReading& reading : readings) pointers.push_back(&reading);
  // chosen adds with emplace, which leaves existing entries alone, so entries from an earlier load
  // would otherwise survive.
  sources_.clear();
  return chosen(pointers, Readings::spent, &sources_);
}

std::optional<Macro> MacroStore::loadOwn(const Uuid& macroID) const {
  std::error_code error;
  const fs::path file = fileOf(macroID);
  if (!fs::exists(file, error)) return std::nullopt;
  FileReading reading = read(file);
  // The name alone isn't enough: a file named by this id but holding another macro counts as
  // absent, as does one that can't be read.
  if (!reading.macro || reading.macro->id != macroID) return std::nullopt;
  return std::move(reading.macro);
}

std::vector<MacroStore::FileReading> MacroStore::readEach(std::vector<fs::path> files) {
  std::vector<FileReading> readings(files.size());
  // Each call touches just the elements at its own index, so the results keep the order of the
  // files without a lock.
  parallelEach(files.size(), filesPerThread, [&](std::size_t index) { readings[index] = read(std::move(files[index])); });
  return readings;
}

MacroStore::Loaded MacroStore::chosen(const std::vector<FileReading*>& readings,
                                      Readings afterwards, Sources* sources) {
  // Of several files holding one id, the one named by it, else the first.
  std::map<Uuid, const FileReading*> kept;
  // Settles the winner for each id before anything is reported. With "a.json" and the own file
  // holding one id, "a.json" is entered first and then replaced; with "a.json" and "b.json",
  // "a.json" stays.
  for (FileReading* read : readings) {
    if (!read->macro) continue;
    auto [place, isFirst] = kept.emplace(read->macro->id, read);
    if (!isFirst && isOwnFile(read->file, read->macro->id)) place->second = read;
  }

  Loaded loaded;
  for (FileReading* read : readings) {
    const std::string name = read->file.filename().string();
    if (!read->macro) {
      loaded.errors.push_back(name + ": " + read->error);
      continue;
    }
    const FileReading* chosen = kept.at(read->macro->id);
    if (chosen != read) {
      loaded.errors.push_back(name + ": It holds the same macro as \u201C" +
                              chosen->file.filename().string() + "\u201D, which was used instead.");
      continue;
    }
    if (sources && !isOwnFile(read->file, read->macro->id)) sources->emplace(read->macro->id, read->file);
    // By now this reading's id has been used, and a later duplicate needs just the winner's file
    // name, so the macro can be moved out.
    if (afterwards == Readings::spent) {
      loaded.macros.push_back(std::move(*read->macro));
    } else {
      loaded.macros.push_back(*read->macro);
    }
  }
  loaded.macros = sortedByName(std::move(loaded.macros));
  return loaded;
}

void MacroStore::save(const Macro& macro) {
  const fs::path file = fileOf(macro.id);
  // Comes first: if it throws, the old file and its entry in sources_ are untouched.
  JsonFile::replace(file, macro.toJson());
  auto source = sources_.find(macro.id);
  if (source == sources_.end()) return;
  // The new file is in place; the old one goes now. Should that fail, it stays remembered and
  // the next save or delete tries again.
  std::error_code error;
  // When both paths are one file nothing is removed, error stays clear and the entry is forgotten.
  // A source that has already gone is no error either.
  if (!sameFile(source->second, file)) fs::remove(source->second, error);
  if (!error) sources_.erase(source);
}

void MacroStore::remove(const Uuid& macroID) {
  const fs::path file = fileOf(macroID);
  auto source = sources_.find(macroID);
  // The entry in sources_ is erased last, so a removal that throws leaves it for another try,
  // which passes over a file already gone.
  if (source != sources_.end() && !sameFile(source->second, file)) removeIfPresent(source->second);
  removeIfPresent(file);
  if (source != sources_.end()) sources_.erase(source);
}

void MacroStore::save(const Macro& macro, FileSaver& saver, FileSaver::Done done) {
  if (held_) {
    const auto same = std::find_if(held_->begin(), held_->end(), [&](const Macro& kept) { return kept.id == macro.id; });
    if (same != held_->end()) {
      *same = macro;
    } else {
      held_->push_back(macro);
    }
    return saver.run([] {}, std::move(done));
  }
  const fs::path file = fileOf(macro.id);
  // Copied out because the entry is erased before the saver has answered; the callback needs the
  // path later.
  std::optional<fs::path> loadedFrom;
  if (auto source = sources_.find(macro.id); source != sources_.end()) {
    loadedFrom = source->second;
    sources_.erase(source);
  }
  saver.save(file, macro.toJson(),
             [&saver, file, loadedFrom, done = std::move(done)](const std::optional<std::string>& failure) {
               if (!failure && loadedFrom && !sameFile(*loadedFrom, file)) saver.remove(*loadedFrom);
               if (done) done(failure);
             });
}

void MacroStore::remove(const Uuid& macroID, FileSaver& saver, FileSaver::Done done) {
  if (held_) {
    std::erase_if(*held_, [&](const Macro& kept) { return kept.id == macroID; });
    return saver.run([] {}, std::move(done));
  }
  const fs::path file = fileOf(macroID);
  if (auto source = sources_.find(macroID); source != sources_.end()) {
    // Removing one file twice is harmless: the second finds nothing.
    saver.remove(source->second);
    sources_.erase(source);
  }
  saver.remove(file, std::move(done));
}

}  // namespace brindlet
