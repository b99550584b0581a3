#pragma once
// The exchange file: one macro in an envelope, as it leaves and enters the application (a macro
// the person shares, a file opened or dropped, an agent's proposal), and the draft form of a
// macro that agents read and edit. Pure computation on values and bytes.
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "async/cancellation.h"
#include "base/uuid.h"
#include "catalogue/action_risk.h"
#include "model/macro.h"

namespace brindlet {

class Registry;

}  // namespace brindlet

namespace brindlet::MacroExchange {

inline constexpr std::string_view fileExtension = "brindlet";
inline constexpr int formatVersion = 1;

// The error of reading an exchange file; what() is the sentence for the person.
class Problem : public std::exception {
 public:
  explicit Problem(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  friend bool operator==(const Problem& a, const Problem& b) { return a.message_ == b.message_; }

 private:
  std::string message_;
};

// A proposal as read from a file.
struct Proposal {
  Macro macro;
  std::optional<Uuid> replaces;
  std::optional<std::string> proposedBy;
  friend bool operator==(const Proposal&, const Proposal&) = default;
};

// The macro without what belongs to this installation (folder, pin, snooze, links, agents,
// origin), in an envelope. Throws BrindletError when a number inside is not finite.
std::string exportMacro(const Macro& macro);
// The macro of an exchange file or of a bare macro document, made fresh: new ids for it and
// everything in it but its inputs, switched off, in no folder, not pinned, snoozed or shared.
// Throws Problem, or CancelledError between its stages once `cancellation` is cancelled.
Macro import(std::string_view bytes, const CancellationToken& cancellation = {});
// The same of the document already read.
Macro importDocument(const Value& document, const CancellationToken& cancellation = {});
// A proposal file: the macro exactly as given, with what it would replace and who offers it.
std::string propose(const Macro& macro, const std::optional<Uuid>& replacing,
                    std::string_view proposedBy);
// The macro as import() gives it, with the envelope's replaces and proposedBy. Throws Problem.
Proposal proposal(std::string_view bytes);
// The macro to store when the person accepts incoming in place of existing: it keeps
// existing's identity and the person's own arrangements for it.
Macro replacing(const Macro& existing, const Macro& incoming);
// The JSON an agent reads and edits in place of the stored macro: no ids, none of the
// installation's own fields, no empty nested branches.
std::string draft(const Macro& macro);

// ---- The review of what a macro does that deserves a second look ----

struct Risk {
  using Level = RiskLevel;

  std::string stepName;
  std::string title;
  std::string detail;
  Level level = Level::changes;
  // The step's own id: names need not be unique, so the review ties its marks and ticks to this.
  Uuid stepID{};

  // Identifies the row, for example to remember which rows the person ticked.
  std::string id() const { return stepName + title; }
  friend bool operator==(const Risk&, const Risk&) = default;
};

// One row for each step (at any depth, switched off or not) that runs code, changes something,
// reaches out or needs what this installation lacks; code first, then changes, then reaches,
// each in step order. Each row is the one the step's action states in the registry. Throws
// CancelledError once `cancellation` is cancelled.
std::vector<Risk> risks(const Macro& macro, const Registry& registry, const CancellationToken& cancellation = {});

}  // namespace brindlet::MacroExchange
