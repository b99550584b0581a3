#pragma once
// What a card shows in its header, compared as a whole so that a card redraws only when it
// changed.
#include <QPixmap>

#include <optional>
#include <string>
#include <vector>

#include "core/fields/summary.h"
#include "core/kit/card_text.h"
#include "core/theme/theme_rules.h"
#include "model/run_record.h"

namespace brindlet {

struct CardFace {
  std::string icon{};  // the badge's symbol when there is no picture
  Theme::ThemeColor tint = Theme::ThemeColor::gray;
  std::string title{};
  std::optional<std::string> kind{};   // a secondary word after the title
  std::optional<std::string> badge{};  // a short tag on a tinted capsule
  std::optional<std::string> help{};   // shown by a help button while open
  std::string subtitle{};              // the one-line summary of the settings, references marked
  bool dimmed = false;
  std::vector<std::string> issues{};
  std::optional<std::string> note{};  // a small grey tag after the title
  bool isNext = false;                // the step a paused run carries out next
  std::optional<RunStatus> runStatus{};
  std::optional<std::string> runError{};
  std::optional<std::string> runNote{};
  std::optional<std::string> dragID{};  // shows the drag handle; carried by a drag without provider
  QPixmap picture{};                    // replaces the badge when not null

  CardText::Facts facts(bool expanded) const {
    return {.title = title, .note = note, .subtitle = Summary::plain(subtitle), .issues = issues, .runError = runError,
            .runNote = runNote, .expanded = expanded};
  }
  bool operator==(const CardFace& other) const {
    return icon == other.icon && tint == other.tint && title == other.title && kind == other.kind &&
           badge == other.badge && help == other.help && subtitle == other.subtitle && dimmed == other.dimmed &&
           issues == other.issues && note == other.note && isNext == other.isNext && runStatus == other.runStatus &&
           runError == other.runError && runNote == other.runNote && dragID == other.dragID &&
           picture.cacheKey() == other.picture.cacheKey();
  }
};

}  // namespace brindlet
