/*
 * Gives run records their status texts and duration, and implements the list of step logs. The
 * list is a trie of shared nodes: copying it copies only the root pointer, and writing copies
 * nodes on the path that the list does not own. Ownership is decided by comparing a node's owner
 * with the list's token, so every copy must renew the tokens on both sides. push_back and replace
 * both reach their leaf through writablePath.
 */
#include "model/run_record.h"

#include <array>
#include <chrono>
#include <vector>

#include "base/enum_table.h"

namespace brindlet {

namespace {

// Both conversions read this one table, so a text changed here changes for writing and reading
// alike.
constexpr EnumTable runStatusTexts{std::to_array<RawText<RunStatus>>({
    {RunStatus::running, "running"},
    {RunStatus::success, "success"},
    {RunStatus::failed, "failed"},
    {RunStatus::cancelled, "cancelled"},
    {RunStatus::skipped, "skipped"},
    {RunStatus::dropped, "dropped"},
    {RunStatus::rateLimited, "rateLimited"},
    {RunStatus::held, "held"},
})};

}  // namespace

std::string_view rawValue(RunStatus status) { return runStatusTexts.rawValue(status); }

std::optional<RunStatus> runStatusFromRaw(std::string_view raw) { return runStatusTexts.fromRaw(raw); }

std::optional<double> RunRecord::duration() const {
  if (!endedAt) return std::nullopt;
  return std::chrono::duration<double>(*endedAt - startedAt).count();
}

// ---- StepLogList: a 32-way trie whose leaves hold the logs ----

namespace {

constexpr unsigned bits = 5;
constexpr std::size_t width = std::size_t{1} << bits;
constexpr std::size_t mask = width - 1;

std::atomic<std::uint64_t> lastToken{0};

// Tokens start at 1, leaving 0 for a list that has none yet. Relaxed order is enough because only
// uniqueness matters.
std::uint64_t freshToken() { return lastToken.fetch_add(1, std::memory_order_relaxed) + 1; }

}  // namespace

struct StepLogList::Node {
  std::uint64_t owner = 0;
  std::vector<std::shared_ptr<Node>> children;          // above the leaves
  std::vector<std::shared_ptr<const StepLog>> logs;     // in a leaf
};

namespace {

// The node in slot, made this list's own first: created when missing, copied when it is
// shared with another list.
template <class Node>
Node* owned(std::shared_ptr<Node>& slot, std::uint64_t token) {
  if (!slot) {
    slot = std::make_shared<Node>();
    slot->owner = token;
  } else if (slot->owner != token) {
    // Copies one node with its pointers, not the subtree. The children keep their old owner and
    // are copied in turn if the path goes through them.
    auto copy = std::make_shared<Node>(*slot);
    copy->owner = token;
    slot = std::move(copy);
  }
  return slot.get();
}

}  // namespace

StepLogList::StepLogList(std::initializer_list<StepLog> logs) {
  for (const StepLog& log : logs) push_back(log);
}

StepLogList::StepLogList(const StepLogList& other)
    : root_(other.root_), size_(other.size_), shift_(other.shift_), token_(freshToken()) {
  // The source needs a new token too: with its old one it would still own the nodes now shared and
  // would change them under the copy.
  other.token_.store(freshToken(), std::memory_order_relaxed);
}

StepLogList::StepLogList(StepLogList&& other) noexcept
    : root_(std::move(other.root_)), size_(other.size_), shift_(other.shift_),
      token_(other.token_.load(std::memory_order_relaxed)) {
  other.size_ = 0;
  other.shift_ = 0;
}

StepLogList& StepLogList::operator=(const StepLogList& other) {
  if (this != &other) {
    root_ = other.root_;
    size_ = other.size_;
    shift_ = other.shift_;
    token_.store(freshToken(), std::memory_order_relaxed);
    other.token_.store(freshToken(), std::memory_order_relaxed);
  }
  return *this;
}

StepLogList& StepLogList::operator=(StepLogList&& other) noexcept {
  // Without this check a self-move would reset the list's own size to 0.
  if (this != &other) {
    root_ = std::move(other.root_);
    size_ = other.size_;
    shift_ = other.shift_;
    token_.store(other.token_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.size_ = 0;
    other.shift_ = 0;
  }
  return *this;
}

StepLogList::~StepLogList() = default;

const StepLog& StepLogList::operator[](std::size_t index) const {
  const Node* node = root_.get();
  // Each level uses five bits of the index, highest first. With shift_ 5, index 37 takes child 1
  // and then log 5 of that leaf. The index is not checked and must be below size().
  for (unsigned level = shift_; level > 0; level -= bits) {
    node = node->children[(index >> level) & mask].get();
  }
  return *node->logs[index & mask];
}

StepLogList::Node* StepLogList::writablePath(std::size_t index) {
  std::uint64_t token = token_.load(std::memory_order_relaxed);
  if (token == 0) {
    token = freshToken();
    token_.store(token, std::memory_order_relaxed);
  }
  Node* node = owned(root_, token);
  for (unsigned level = shift_; level > 0; level -= bits) {
    const std::size_t slot = (index >> level) & mask;
    // Appending may need a child one past the last; the empty slot added here is filled by owned.
    if (slot == node->children.size()) node->children.emplace_back();
    node = owned(node->children[slot], token);
  }
  return node;
}

std::size_t StepLogList::push_back(StepLog log) {
  // The tree is full at 32 logs with shift_ 0, at 1024 with shift_ 5. The old root becomes child 0
  // of a new one, so existing logs keep their positions.
  if (root_ && size_ == (std::size_t{1} << (shift_ + bits))) {
    auto grown = std::make_shared<Node>();
    grown->owner = token_.load(std::memory_order_relaxed);
    grown->children.push_back(std::move(root_));
    root_ = std::move(grown);
    shift_ += bits;
  }
  writablePath(size_)->logs.push_back(std::make_shared<const StepLog>(std::move(log)));
  return size_++;
}

void StepLogList::replace(std::size_t index, StepLog log) {
  // Puts in a new log instead of editing the old one, which copied leaves may still point to.
  writablePath(index)->logs[index & mask] = std::make_shared<const StepLog>(std::move(log));
}

bool operator==(const StepLogList& a, const StepLogList& b) {
  if (a.size_ != b.size_) return false;
  if (a.root_ == b.root_) return true;
  for (std::size_t i = 0; i < a.size_; ++i) {
    // Logs shared by both lists have the same address and skip the full comparison.
    if (&a[i] != &b[i] && !(a[i] == b[i])) return false;
  }
  return true;
}

}  // namespace brindlet
