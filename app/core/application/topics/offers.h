#pragma once
// Macros that come in from outside (files someone shared, agents' proposals) and wait for the
// person's decision: every offer waits in `waitingImports` until it is decided; the review shows
// `pendingImport`, one at a time. Accepted ones are added or replace the macro they change, and
// agents' proposals are answered in the proposals folder either way: an accepted one only once
// its macro is on disk. Every property has its own change signal.
//
// It lives on the main thread, beside the application object that owns it; the answers are
// written through the saver.
#include <QObject>

#include <asio/any_io_executor.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/registry.h"
#include "core/application/topics/editor_state.h"
#include "core/application/feeds/macro_source.h"
#include "core/pending_import.h"
#include "root/application_services.h"

namespace brindlet {

class Offers final : public QObject {
  Q_OBJECT

 public:
  // What the offers read and change of the application object that owns them.
  struct Owner {
    // The macro list and the catalogue as they are at each call.
    const MacroSource& macros;
    const Registry& registry;
    // Appends the macro under a free name; gives its id.
    std::function<Uuid(Macro)> add;
    // Puts the accepted version in place of the macro with the id.
    std::function<void(const Uuid&, const Macro&)> replace;
    // Saves the macro list now.
    std::function<void()> saveNow;
  };

  // Files are read on the saver's thread and queued back on `main`; without the proposals'
  // store every offer is a file's.
  Offers(asio::any_io_executor main, const ApplicationServices& services, EditorState& editor,
         Owner owner, QObject* parent = nullptr);

  const std::optional<PendingImport>& pendingImport() const { return pendingImport_; }
  const std::vector<PendingImport>& waitingImports() const { return waitingImports_; }
  // Reads a macro file on the saver's thread, then queues it for review, or tells the problem
  // why not; an agent's proposal that the safety review refuses is declined at once. Files are
  // queued in the order offered.
  void offerImport(const std::filesystem::path& file);
  // The person's answer to an offer.
  void decide(PendingImport offer, bool accept);
  // The macro is on disk as the list has it: the agent whose proposal of it was accepted hears
  // so now.
  void macroSaved(const Uuid& macroID);

 Q_SIGNALS:
  void pendingImportChanged();
  void waitingImportsChanged();
  // Why a file couldn't be offered, or that an agent's proposal was declined unseen.
  void problem(const std::string& text);
  // An offer waits: the editor window should come forward.
  void shown();

 private:
  struct Read;
  // A file read for import: queued for review, or the problem why not.
  void queue(const Read& read);
  // Through the saver: the person's answer to a proposal.
  void decideProposal(const std::string& proposalID, const std::string& name, bool accepted);
  void setPending(std::optional<PendingImport> offer);

  asio::any_io_executor main_;
  const ApplicationServices& services_;
  EditorState& editor_;
  Owner owner_;
  std::optional<PendingImport> pendingImport_;
  std::vector<PendingImport> waitingImports_;
  // Proposals accepted whose macro is not yet written, by the macro's id.
  struct AcceptedProposal {
    std::string proposalID;
    std::string name;
  };
  std::map<Uuid, AcceptedProposal> answersAfterSave_;
};

}  // namespace brindlet
