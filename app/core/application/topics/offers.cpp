// Offers are read from their file when they arrive; the next one waits a moment after a
// decision so that the review can close before it opens again.
#include "core/application/topics/offers.h"

#include <QPointer>
#include <QTimer>

#include <asio/post.hpp>

#include <algorithm>

#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "exchange/agent_safety.h"
#include "exchange/macro_exchange.h"
#include "logic/quoted.h"

namespace brindlet {

namespace {

// The pause between one decision and the next offer, so the review can close before it opens
// again.
constexpr int nextOfferAfterMs = 500;

}  // namespace

Offers::Offers(asio::any_io_executor main, const ApplicationServices& services, EditorState& editor,
               Owner owner, QObject* parent)
    : QObject(parent),
      main_(std::move(main)),
      services_(services),
      editor_(editor),
      owner_(std::move(owner)) {}

void Offers::setPending(std::optional<PendingImport> offer) {
  pendingImport_ = std::move(offer);
  Q_EMIT pendingImportChanged();
}

// A file offered for import as the saver's thread read it: its proposal, or why it is none.
struct Offers::Read {
  std::filesystem::path file;
  std::optional<MacroExchange::Proposal> proposal;
  std::string failure;  // without a proposal
  std::optional<std::string> proposalID;
};

// The file is read on the saver's thread, in the order offered, and queued here once read.
void Offers::offerImport(const std::filesystem::path& file) {
  services_.engine.saver->run([self = QPointer<Offers>(this), main = main_, proposals = services_.stores.proposals,
                               file] {
    Read read{.file = file, .proposal = std::nullopt, .failure = {}, .proposalID = std::nullopt};
    try {
      if (proposals) read.proposalID = proposals->id(file);
      read.proposal = MacroExchange::proposal(AtomicFile::readWhole(file));
    } catch (const BrindletError& error) {
      read.failure = error.description();
    } catch (const MacroExchange::Problem& problem) {
      read.failure = problem.message();
    } catch (const std::exception& error) {
      read.failure = error.what();
    }
    asio::post(main, [self, read = std::move(read)] {
      if (self) self->queue(read);
    });
  });
}

void Offers::queue(const Read& read) {
  const std::string fileName = read.file.filename().string();
  if (!read.proposal) return Q_EMIT problem("Couldn't open " + fileName + ": " + read.failure);
  MacroExchange::Proposal proposal = *read.proposal;
  const std::optional<std::string>& proposalID = read.proposalID;
  if (proposalID && std::any_of(waitingImports_.begin(), waitingImports_.end(),
                                [&](const PendingImport& offer) { return offer.proposalID == proposalID; })) {
    return Q_EMIT shown();
  }

  std::string source = fileName;
  if (proposal.proposedBy) {
    const bool scriptsAllowed = services_.stores.defaults->boolValue(AgentSafety::scriptsKey);
    const auto refusals = AgentSafety::refusals(proposal.macro, owner_.registry, scriptsAllowed);
    if (!refusals.empty()) {
      if (proposalID) decideProposal(*proposalID, proposal.macro.name, false);
      return Q_EMIT problem("An agent offered a macro, " + quoted(proposal.macro.name) +
                            ", that wasn't shown to you. " + refusals.front().message);
    }
    source = *proposal.proposedBy;
  }

  PendingImport offer{.id = Uuid::random(),
                      .macro = std::move(proposal.macro),
                      .source = std::move(source),
                      .replaces = std::nullopt,
                      .proposalID = proposalID,
                      .fromAgent = proposal.proposedBy.has_value()};
  const std::vector<Macro>& macros = owner_.macros.macros();
  if (proposal.replaces) {
    const auto replaced = std::find_if(macros.begin(), macros.end(),
                                       [&](const Macro& macro) { return macro.id == *proposal.replaces; });
    if (replaced != macros.end()) offer.replaces = *replaced;
  }
  waitingImports_.push_back(std::move(offer));
  Q_EMIT waitingImportsChanged();
  if (!pendingImport_) setPending(waitingImports_.front());
  Q_EMIT shown();
}

void Offers::decide(PendingImport offer, bool accept) {
  // An offer decided already (its sheet closing after the answer, say) keeps that answer.
  const auto isOffer = [&](const PendingImport& waiting) { return waiting.id == offer.id; };
  if (std::none_of(waitingImports_.begin(), waitingImports_.end(), isOffer) &&
      !(pendingImport_ && isOffer(*pendingImport_))) {
    return;
  }
  if (accept) {
    Macro macro = offer.macro;
    if (offer.fromAgent) macro.origin = offer.source;
    // A change whose macro was deleted meanwhile arrives as a new macro.
    const std::vector<Macro>& macros = owner_.macros.macros();
    const bool replaceable =
        offer.replaces && std::any_of(macros.begin(), macros.end(),
                                      [&](const Macro& existing) { return existing.id == offer.replaces->id; });
    Uuid chosen;
    if (replaceable) {
      chosen = offer.replaces->id;
      owner_.replace(chosen, macro);
    } else {
      macro.isEnabled = false;
      chosen = owner_.add(std::move(macro));
    }
    editor_.setSelection(SidebarItem{SidebarItem::Kind::macro, chosen});
    // The agent hears "accepted" only once the macro is on disk: saved now, or by a later pass
    // when this save fails.
    if (offer.proposalID) {
      answersAfterSave_[chosen] = AcceptedProposal{*offer.proposalID, offer.macro.name};
      owner_.saveNow();
    }
  } else if (offer.proposalID) {
    decideProposal(*offer.proposalID, offer.macro.name, false);
  }

  std::erase_if(waitingImports_, [&](const PendingImport& waiting) { return waiting.id == offer.id; });
  Q_EMIT waitingImportsChanged();
  setPending(std::nullopt);
  if (waitingImports_.empty()) return;
  QTimer::singleShot(nextOfferAfterMs, this, [this, next = waitingImports_.front().id] {
    if (pendingImport_) return;
    // An offer decided meanwhile is not shown again.
    const auto waiting = std::find_if(waitingImports_.begin(), waitingImports_.end(),
                                      [&](const PendingImport& offer) { return offer.id == next; });
    if (waiting != waitingImports_.end()) setPending(*waiting);
  });
}

void Offers::decideProposal(const std::string& proposalID, const std::string& name, bool accepted) {
  services_.engine.saver->run([proposals = services_.stores.proposals, proposalID, name, accepted, at = services_.now()] {
    proposals->decide(proposalID, name, accepted, at);
  });
}

void Offers::macroSaved(const Uuid& macroID) {
  const auto waiting = answersAfterSave_.find(macroID);
  if (waiting == answersAfterSave_.end()) return;
  decideProposal(waiting->second.proposalID, waiting->second.name, true);
  answersAfterSave_.erase(waiting);
}

}  // namespace brindlet
