#pragma once
// The values that flow through the run engine and out of it: the events that may start macros,
// the record of a run with its step-by-step log, and the options a run is started with. All are
// plain values; copying a record is cheap (its step log is shared between copies until one of
// them changes it), so a run can hand out a copy after every step.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/time.h"
#include "base/uuid.h"
#include "model/value.h"

namespace brindlet {

class StepGate;

// Something that happened and may start macros. Fixed at creation.
class TriggerEvent {
 public:
  TriggerEvent(std::string type, Value::Dict payload, Timestamp date)
      : type_(std::move(type)), payload_(std::move(payload)), date_(date) {}

  // The trigger type it belongs to ("timer", "macro", "plugin:<plugin>.<event>" ...).
  const std::string& type() const { return type_; }
  // Its details, keyed by the trigger's output keys.
  const Value::Dict& payload() const { return payload_; }
  // When it happened; snoozes and the rate limit are measured against it.
  Timestamp date() const { return date_; }

  friend bool operator==(const TriggerEvent&, const TriggerEvent&) = default;

 private:
  std::string type_;
  Value::Dict payload_;
  Timestamp date_;
};

// The state or outcome of a run and of each step. The raw text is the case name.
enum class RunStatus { running, success, failed, cancelled, skipped, dropped, rateLimited, held };

std::string_view rawValue(RunStatus status);
// Exactly one of the eight raw texts; anything else gives nothing.
std::optional<RunStatus> runStatusFromRaw(std::string_view raw);

// One line of a run's step-by-step log.
struct StepLog {
  Uuid id = Uuid::random();
  Uuid stepID;
  std::string name;
  std::string type;
  std::string label;
  int indent = 0;  // 0 for top-level steps, one more per enclosing flow step
  RunStatus status = RunStatus::running;
  std::optional<std::string> message;
  Value::Dict outputs;
  // Seconds from just before the step was carried out to its end; none while it goes on, and
  // for a step read back from an activity log that kept no time.
  std::optional<double> duration;
  // When it was begun, by the run's clock; none for a step read back from the activity log.
  std::optional<Timestamp> startedAt;

  friend bool operator==(const StepLog&, const StepLog&) = default;
};

// The step logs of a run in the order the steps were carried out. A persistent list: copies
// share their storage, and a change to one copy rewrites only the path to the changed entry
// (a few dozen pointers), so handing out a copy after each of a long run's steps stays cheap.
class StepLogList {
 public:
  StepLogList() = default;
  StepLogList(std::initializer_list<StepLog> logs);
  StepLogList(const StepLogList& other);
  StepLogList(StepLogList&& other) noexcept;
  StepLogList& operator=(const StepLogList& other);
  StepLogList& operator=(StepLogList&& other) noexcept;
  ~StepLogList();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const StepLog& operator[](std::size_t index) const;
  const StepLog& back() const { return (*this)[size_ - 1]; }

  // Appends a log and gives its position.
  std::size_t push_back(StepLog log);
  // Changes the log at a position; copies made earlier keep seeing it as it was.
  template <class Change>
  void update(std::size_t index, Change&& change) {
    StepLog changed = (*this)[index];
    change(changed);
    replace(index, std::move(changed));
  }
  void replace(std::size_t index, StepLog log);

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = StepLog;
    using difference_type = std::ptrdiff_t;
    using pointer = const StepLog*;
    using reference = const StepLog&;

    const_iterator() = default;
    const_iterator(const StepLogList* list, std::size_t index) : list_(list), index_(index) {}
    reference operator*() const { return (*list_)[index_]; }
    pointer operator->() const { return &(*list_)[index_]; }
    reference operator[](difference_type n) const { return (*list_)[index_ + n]; }
    const_iterator& operator++() { ++index_; return *this; }
    const_iterator operator++(int) { auto old = *this; ++index_; return old; }
    const_iterator& operator--() { --index_; return *this; }
    const_iterator operator--(int) { auto old = *this; --index_; return old; }
    const_iterator& operator+=(difference_type n) { index_ += n; return *this; }
    const_iterator& operator-=(difference_type n) { index_ -= n; return *this; }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }

   private:
    const StepLogList* list_ = nullptr;
    std::size_t index_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  friend bool operator==(const StepLogList& a, const StepLogList& b);

 private:
  struct Node;
  Node* writablePath(std::size_t index);

  std::shared_ptr<Node> root_;
  std::size_t size_ = 0;
  unsigned shift_ = 0;  // bits of the index consumed above the leaves
  // Nodes carrying this token belong to this list alone and may be changed in place; copying
  // the list gives both sides new tokens, so shared nodes are copied before they change.
  mutable std::atomic<std::uint64_t> token_ = 0;
};

// The record of one run, or of a trigger that led to no run.
struct RunRecord {
  Uuid id;
  Uuid macroID;
  std::string macroName;
  std::string trigger;  // what started it: "Manual", "Link", a trigger's display name ...
  Timestamp startedAt;
  std::optional<Timestamp> endedAt;
  RunStatus status = RunStatus::running;
  std::optional<std::string> error;
  StepLogList steps;
  Value returnValue;
  bool isDryRun = false;

  // Seconds from start to end; nothing while the run goes on.
  std::optional<double> duration() const;

  friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

// How a run is started.
struct RunOptions {
  RunOptions() = default;
  // startedBy stays absent and both flags false; callers set them afterwards when needed.
  RunOptions(bool dryRun, std::shared_ptr<StepGate> gate, Value::Dict triggerValues,
             std::optional<std::string> label)
      : dryRun(dryRun), gate(std::move(gate)), triggerValues(std::move(triggerValues)),
        label(std::move(label)) {}

  bool dryRun = false;
  // Step-through: the run waits at this gate before each step.
  std::shared_ptr<StepGate> gate;
  // Values supplied in place of a real trigger's (test values, replayed values).
  Value::Dict triggerValues;
  // The caller's name for those values: "Test values" or "Replay".
  std::optional<std::string> label;
  // Replaces the default started-by text of a manual run.
  std::optional<std::string> startedBy;
  // A dry run goes through both branches of an If.
  bool bothBranches = false;
  // A dry run reads nothing from the computer while resolving step settings.
  bool readsNothing = false;
};

}  // namespace brindlet
