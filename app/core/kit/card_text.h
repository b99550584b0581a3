#pragma once
// What a card says, as plain rules: the second line of its header, what it tells assistive
// technology, and the words for an item's last run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/run_record.h"

namespace brindlet::CardText {

// The parts of a card that its texts come from.
struct Facts {
  std::string title{};
  std::optional<std::string> note{};
  std::string subtitle{};
  std::vector<std::string> issues{};
  std::optional<std::string> runError{};
  std::optional<std::string> runNote{};
  bool expanded = false;
};

enum class LineKind { none, issue, runError, runNote, summary };
struct Line {
  LineKind kind = LineKind::none;
  std::string text{};
  bool operator==(const Line&) const = default;
};

// A closed card shows its problems here; an open one lists them in its body instead, and run
// results take the summary's place.
Line secondLine(const Facts& card);

// "expanded" or "collapsed", as assistive technology says whether a card is open.
std::string openState(bool expanded);
// The title, with the note after a comma.
std::string accessibleName(const Facts& card);
// What the card sums up to, then whether it is open.
std::string accessibleValue(const Facts& card);
std::string spokenSummary(const Facts& card);

// "Last run: " and the status's word, as the status symbol's tooltip and label.
std::string lastRunLabel(RunStatus status);

}  // namespace brindlet::CardText
