/*
 * Keeps one macro's versions at a time, read on the saver's thread and posted back to the main
 * one. While another macro's read is under way, `versions_` still holds the former list, and
 * `read_` keeps `of` from passing it off as the new one's.
 */
#include "core/application/topics/macro_versions.h"

#include <QPointer>

#include <asio/post.hpp>

namespace brindlet {

namespace {

// `of` returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<MacroHistory::Version> noVersions;

}  // namespace

MacroVersions::MacroVersions(asio::any_io_executor mainThread, std::shared_ptr<FileSaver> saver,
                             std::shared_ptr<const MacroHistory> history, QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), saver_(std::move(saver)), history_(std::move(history)) {}

const std::vector<MacroHistory::Version>& MacroVersions::of(const Uuid& macroID) const {
  return read_ == macroID ? versions_ : noVersions;
}

void MacroVersions::show(std::optional<Uuid> macroID) {
  if (macroID == shown_) return;
  shown_ = std::move(macroID);
  read();
}

void MacroVersions::kept(const Uuid& macroID) {
  if (macroID == shown_) read();
}

void MacroVersions::read() {
  // Counted even when nothing is shown, so a read still under way is dropped: if A's read is 1 and
  // B's is 2, A's result finds `reads_` at 2 and is ignored.
  const int reading = ++reads_;
  if (!shown_ || !saver_ || !history_) {
    read_.reset();
    versions_.clear();
    Q_EMIT changed();
    return;
  }
  saver_->run([self = QPointer<MacroVersions>(this), main = main_, history = history_, id = *shown_, reading] {
    std::vector<MacroHistory::Version> versions = history->versions(id);
    asio::post(main, [self, id, reading, versions = std::move(versions)]() mutable {
      if (!self || reading != self->reads_) return;
      self->read_ = id;
      self->versions_ = std::move(versions);
      Q_EMIT self->changed();
    });
  });
}

}  // namespace brindlet
