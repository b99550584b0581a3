// Macros that come in from outside (files someone shared, agents' proposals) wait here for the
// person's decision; accepted ones are added or replace the macro they change, and agents'
// proposals are answered in the proposals folder either way. Also the way out: exporting one
// macro as an exchange file.
#include <QPointer>
#include <QTimer>

#include <asio/post.hpp>
#include <algorithm>

#include "base/atomic_file.h"
#include "core/app_model.h"
#include "exchange/agent_safety.h"
#include "exchange/macro_exchange.h"
#include "logic/quoted.h"

namespace brindlet {

namespace {

// The pause between one decision and the next offer, so the review can close before it opens
// again.
constexpr int nextOfferAfterMs = 500;

}  // namespace

// A file offered for import as the saver's thread read it: its offer, or why it is none.
struct OfferedFile {
  std::filesystem::path file;
  std::optional<MacroExchange::Proposal> proposal;
  std::string failure;  // without a proposal
  std::optional<std::string> proposalID;
};

// The file is read on the saver's thread, in the order offered, and queued here once read.
void AppModel::offerImport(const std::filesystem::path& file) {
  services_.engine.saver->run([self = QPointer<AppModel>(this), main = main_, proposals = services_.stores.proposals,
                               file] {
    OfferedFile offered{.file = file, .proposal = std::nullopt, .failure = {}, .proposalID = std::nullopt};
    try {
      offered.proposalID = proposals->id(file);
      offered.proposal = MacroExchange::proposal(AtomicFile::readWhole(file));
    } catch (const BrindletError& error) {
      offered.failure = error.description();
    } catch (const MacroExchange::Problem& problem) {
      offered.failure = problem.message();
    } catch (const std::exception& error) {
      offered.failure = error.what();
    }
    asio::post(main, [self, offered = std::move(offered)] {
      if (self) self->queueOffer(offered);
    });
  });
}

void AppModel::queueOffer(const OfferedFile& offered) {
  const std::string fileName = offered.file.filename().string();
  if (!offered.proposal) return addLoadError("Couldn't open " + fileName + ": " + offered.failure);
  MacroExchange::Proposal proposal = *offered.proposal;
  const std::optional<std::string>& proposalID = offered.proposalID;
  if (proposalID && std::any_of(waitingImports_.begin(), waitingImports_.end(),
                                [&](const PendingImport& offer) { return offer.proposalID == proposalID; })) {
    return showEditor();
  }

  std::string source = fileName;
  if (proposal.proposedBy) {
    const bool scriptsAllowed = services_.stores.defaults->boolValue(AgentSafety::scriptsKey);
    const auto refusals = AgentSafety::refusals(proposal.macro, registry_, scriptsAllowed);
    if (!refusals.empty()) {
      if (proposalID && !isPreview_) decideProposal(*proposalID, proposal.macro.name, false);
      return addLoadError("An agent offered a macro, " + quoted(proposal.macro.name) +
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
  if (proposal.replaces) {
    const auto replaced = std::find_if(macros_.begin(), macros_.end(),
                                       [&](const Macro& macro) { return macro.id == *proposal.replaces; });
    if (replaced != macros_.end()) offer.replaces = *replaced;
  }
  waitingImports_.push_back(std::move(offer));
  Q_EMIT waitingImportsChanged();
  if (!pendingImport_) publish(pendingImport_, std::optional(waitingImports_.front()), &AppModel::pendingImportChanged);
  showEditor();
}

void AppModel::chooseFileToImport() {
  if (!fileChooser_) return;
  fileChooser_->fileToImport("Choose a macro someone shared with you",
                             [self = QPointer<AppModel>(this)](std::optional<std::filesystem::path> file) {
                               if (self && file) self->offerImport(*file);
                             });
}

void AppModel::decide(PendingImport offer, bool accept) {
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
    const bool replaceable =
        offer.replaces && std::any_of(macros_.begin(), macros_.end(),
                                      [&](const Macro& existing) { return existing.id == offer.replaces->id; });
    Uuid chosen;
    if (replaceable) {
      chosen = offer.replaces->id;
      replace(chosen, macro);
    } else {
      macro.isEnabled = false;
      chosen = add(std::move(macro));
    }
    editor_.setSelection(SidebarItem{SidebarItem::Kind::macro, chosen});
    // The agent hears "accepted" only once the macro is on disk: saved now, or by a later pass
    // when this save fails.
    if (offer.proposalID && !isPreview_) {
      answersAfterSave_[chosen] = AcceptedProposal{*offer.proposalID, offer.macro.name};
      sync(macros_);
    }
  } else if (offer.proposalID && !isPreview_) {
    decideProposal(*offer.proposalID, offer.macro.name, false);
  }

  std::erase_if(waitingImports_, [&](const PendingImport& waiting) { return waiting.id == offer.id; });
  Q_EMIT waitingImportsChanged();
  publish(pendingImport_, std::optional<PendingImport>(), &AppModel::pendingImportChanged);
  if (waitingImports_.empty()) return;
  QTimer::singleShot(nextOfferAfterMs, this, [this, next = waitingImports_.front().id] {
    if (pendingImport_) return;
    // An offer decided meanwhile is not shown again.
    const auto waiting = std::find_if(waitingImports_.begin(), waitingImports_.end(),
                                      [&](const PendingImport& offer) { return offer.id == next; });
    if (waiting != waitingImports_.end()) {
      publish(pendingImport_, std::optional(*waiting), &AppModel::pendingImportChanged);
    }
  });
}

std::string AppModel::unusedName(const std::string& name) const {
  const auto taken = [this](const std::string& candidate) {
    return std::any_of(macros_.begin(), macros_.end(), [&](const Macro& macro) { return macro.name == candidate; });
  };
  std::string candidate = name;
  for (int counter = 2; taken(candidate); ++counter) candidate = name + " " + std::to_string(counter);
  return candidate;
}

Uuid AppModel::add(Macro macro) {
  macro.name = unusedName(macro.name);
  const Uuid id = macro.id;
  std::vector<Macro> macros = macros_;
  macros.push_back(std::move(macro));
  setMacros(std::move(macros));
  return id;
}

void AppModel::replace(const Uuid& id, const Macro& accepted) {
  const auto existing =
      std::find_if(macros_.begin(), macros_.end(), [&](const Macro& macro) { return macro.id == id; });
  if (existing == macros_.end()) return;
  std::vector<Macro> macros = macros_;
  macros[static_cast<std::size_t>(existing - macros_.begin())] = MacroExchange::replacing(*existing, accepted);
  setMacros(std::move(macros));
}

// The exchange file is written by the saver, away from the main thread; a failure comes back
// here to be shown.
void AppModel::exportMacro(const Macro& macro) {
  if (!fileChooser_) return;
  const std::string suggested =
      (macro.name.empty() ? std::string("Macro") : macro.name) + "." + std::string(MacroExchange::fileExtension);
  fileChooser_->placeToExport(
      suggested, [self = QPointer<AppModel>(this), name = macro.name,
                  text = MacroExchange::exportMacro(macro)](std::optional<std::filesystem::path> place) {
        if (!self || !place) return;
        self->services_.engine.saver->save(
            *place, text, [self, main = self->main_, name](const std::optional<std::string>& failure) {
              if (!failure) return;
              asio::post(main, [self, sentence = "Couldn't export " + quoted(name) + ": " + *failure] {
                if (self) self->addLoadError(sentence);
              });
            });
      });
}

void AppModel::showEditor() { Q_EMIT editorRequested(); }

}  // namespace brindlet
