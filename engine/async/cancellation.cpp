#include "async/cancellation.h"

#include <optional>
#include <stop_token>

#include "base/brindlet_error.h"

namespace brindlet {

namespace detail {

// Passes a parent's cancellation on to one child.
struct CancelChild {
  std::stop_source child;
  void operator()() noexcept { child.request_stop(); }
};

struct CancellationNode {
  // Declared before `link` so that the link to the parent goes first when the node dies; it
  // keeps the parent's own link (to its parent) alive as long as this node needs it.
  std::shared_ptr<const CancellationNode> parent;
  mutable std::stop_source source;
  std::optional<std::stop_callback<CancelChild>> link;
};

}  // namespace detail

struct CancellationRegistration::Callback {
  std::stop_callback<std::function<void()>> callback;
};

CancellationRegistration::CancellationRegistration() = default;
CancellationRegistration::CancellationRegistration(CancellationRegistration&&) noexcept = default;
CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&&) noexcept =
    default;
CancellationRegistration::~CancellationRegistration() = default;

CancellationToken::CancellationToken(std::shared_ptr<const detail::CancellationNode> node)
    : node_(std::move(node)) {}

bool CancellationToken::isCancelled() const noexcept {
  return node_ && node_->source.stop_requested();
}

void CancellationToken::checkCancelled() const {
  if (isCancelled()) throw CancelledError();
}

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const {
  CancellationRegistration registration;
  if (!node_) return registration;
  registration.node_ = node_;
  registration.callback_ = std::unique_ptr<CancellationRegistration::Callback>(
      new CancellationRegistration::Callback{
          std::stop_callback<std::function<void()>>(node_->source.get_token(), std::move(callback))});
  return registration;
}

CancellationSource::CancellationSource() : node_(std::make_shared<detail::CancellationNode>()) {}

CancellationSource::CancellationSource(const CancellationToken& parent) : CancellationSource() {
  if (!parent.node_) return;
  node_->parent = parent.node_;
  node_->link.emplace(parent.node_->source.get_token(), detail::CancelChild{node_->source});
}

CancellationToken CancellationSource::token() const { return CancellationToken(node_); }

void CancellationSource::cancel() const { node_->source.request_stop(); }

bool CancellationSource::isCancelled() const noexcept { return node_->source.stop_requested(); }

}  // namespace brindlet
