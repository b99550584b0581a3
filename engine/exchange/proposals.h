#pragma once
// The proposals folder: macros that agents propose wait here as exchange files until the person
// decides, and decisions.json keeps the last 100 answers for the agents to ask about. The
// command line and the application share nothing but these files; every write replaces a whole
// file atomically, and nothing is cached between calls.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "base/uuid.h"
#include "model/macro.h"
#include "stores/unreadable_file.h"

namespace brindlet {

class Proposals {
 public:
  enum class Outcome { waiting, accepted, declined };

  struct Decision {
    std::string name;  // the proposed macro's name
    Outcome outcome = Outcome::waiting;
    Timestamp date;  // when the person answered
    friend bool operator==(const Decision&, const Decision&) = default;
  };

  static constexpr std::size_t keptDecisions = 100;

  // Where new ids come from: by default the first 8 digits of a new random UUID, lower-cased.
  using IdSource = std::function<std::string()>;
  static std::string randomId();

  // `unreadable` hears that decide() found decisions.json unusable and set it aside
  // (JsonFile::loadOwn); may be empty.
  explicit Proposals(std::filesystem::path directory, IdSource drawId = randomId,
                     UnreadableFile::Tell unreadable = {})
      : directory_(std::move(directory)), drawId_(std::move(drawId)), unreadable_(std::move(unreadable)) {}

  const std::filesystem::path& directory() const { return directory_; }
  // The proposal file of an id: the id followed by ".brindlet", in the folder.
  std::filesystem::path file(std::string_view id) const;
  // The id of a proposal file: its name without ".brindlet", when it lies directly in the
  // folder (compared without resolving links); else nothing.
  std::optional<std::string> id(const std::filesystem::path& file) const;

  // Writes the proposal under a new id (8 lower-case hexadecimal digits that name no waiting
  // proposal and no recorded answer) and gives the id. Throws BrindletError with the system's
  // sentence when the folder or the file cannot be written, or when the macro cannot be encoded.
  std::string add(const Macro& macro, const std::optional<Uuid>& replacing,
                  std::string_view proposedBy) const;
  // The proposal files, oldest first (by birth time, else modification time). Temporary files
  // of interrupted writes older than ten minutes are removed first.
  std::vector<std::filesystem::path> waiting() const;
  // The recorded answers by id; empty when decisions.json is missing or any entry is unreadable.
  std::map<std::string, Decision> decisions() const;
  // Records the person's answer (keeping the 100 newest) and removes the proposal file. Failures
  // are not reported: the old decisions file then stays.
  void decide(std::string_view id, std::string_view name, bool accepted, Timestamp at) const;
  // The sentence that tells an agent what became of its proposal.
  std::string status(std::string_view id) const;

 private:
  std::filesystem::path decisionsFile() const { return directory_ / "decisions.json"; }
  // The recorded answers; to change them, an unusable decisions.json is set aside first.
  std::map<std::string, Decision> answers(bool toChange) const;

  std::filesystem::path directory_;
  IdSource drawId_;
  UnreadableFile::Tell unreadable_;
};

std::string_view rawValue(Proposals::Outcome outcome);

}  // namespace brindlet
