/*
 * Works out whether a text with references in it could name one of a list of places before those
 * references have values. KnownVariables goes through the steps once, in order, and keeps the
 * values that are fixed; open() fills those in and cuts the text at each remaining reference,
 * which gives an OpenText. Its questions differ in strictness: reaches() lets a fragment run on
 * into the open gaps, spells() wants it whole within one piece, and startRulesOut() judges only
 * the folder before the first gap.
 */
#include "exchange/open_text.h"

#include <algorithm>

#include "model/template.h"
#include "text/text.h"

namespace brindlet::AgentSafety {
namespace {

// Lower case, each shell-escaped space read as a space.
std::string normalised(std::string_view text) {
  std::string lowered = text::lowercased(text);
  for (std::size_t at = lowered.find("\\ "); at != std::string::npos; at = lowered.find("\\ ", at)) {
    // The search goes on from the space, so two backslashes before a space lose only one.
    lowered.erase(at, 1);
  }
  return lowered;
}

}  // namespace

OpenText::OpenText(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {
  // start() reads the front piece, so there has to be one; an empty text is a single empty piece
  // and not open.
  if (pieces_.empty()) pieces_.emplace_back();
}

OpenText OpenText::literal(std::string_view text) { return OpenText({normalised(text)}); }

bool OpenText::couldHold(std::string_view fragment) const {
  const auto size = static_cast<std::ptrdiff_t>(fragment.size());
  // Whether the fragment, starting `offset` bytes from the piece's start, agrees with the piece
  // where they overlap, and the overlap holds more than slashes.
  const auto agrees = [&](const std::string& piece, std::ptrdiff_t offset) {
    const auto length = static_cast<std::ptrdiff_t>(piece.size());
    const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, offset);
    const std::ptrdiff_t to = std::min(length, offset + size);
    bool beyondSlash = false;
    for (std::ptrdiff_t at = from; at < to; ++at) {
      if (piece[at] != fragment[at - offset]) return false;
      beyondSlash = beyondSlash || piece[at] != '/';
    }
    // False for an empty overlap too, so an empty piece between two references matches nothing by
    // itself.
    return beyondSlash;
  };
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    const std::string& piece = pieces_[i];
    if (piece.find(fragment) != std::string::npos) return true;
    const auto length = static_cast<std::ptrdiff_t>(piece.size());
    // The fragment running past the piece's start into the open reference before it, or past
    // its end into the one after it.
    if (i > 0) {
      // A negative offset puts the fragment's beginning in the reference before the piece. With
      // "h/id_ed25519" and "/.ssh", offset -4 leaves one byte of overlap, "h" on "h", which
      // matches.
      for (std::ptrdiff_t offset = 1 - size; offset < 0; ++offset) {
        // A fragment that also passes the piece's end needs a reference there to supply the rest.
        if (offset + size <= length || i + 1 < pieces_.size()) {
          if (agrees(piece, offset)) return true;
        }
      }
    }
    if (i + 1 < pieces_.size()) {
      // With "~/.s" before a reference and "/.ssh", offset 1 overlaps in "/.s" and matches.
      for (std::ptrdiff_t offset = std::max<std::ptrdiff_t>(0, length - size + 1); offset < length; ++offset) {
        if (agrees(piece, offset)) return true;
      }
    }
  }
  return false;
}

const OffLimitsPlace* OpenText::reaches(const std::vector<OffLimitsPlace>& places) const {
  for (const OffLimitsPlace& place : places) {
    // An empty fragment would be found in every text, so it is skipped.
    if (!place.fragment.empty() && couldHold(place.fragment)) return &place;
  }
  return nullptr;
}

const OffLimitsPlace* OpenText::spells(const std::vector<OffLimitsPlace>& places) const {
  for (const OffLimitsPlace& place : places) {
    if (place.fragment.empty()) continue;
    for (const std::string& piece : pieces_) {
      if (piece.find(place.fragment) != std::string::npos) return &place;
    }
  }
  return nullptr;
}

bool OpenText::startRulesOut(const std::vector<OffLimitsPlace>& places) const {
  const std::string& literal = start();
  const std::size_t lastSlash = literal.rfind('/');
  if (lastSlash == std::string::npos) return false;
  // The name after the last slash may continue in the reference, so it is left out:
  // "~/documents/re" is judged as "~/documents/".
  const std::string folder = literal.substr(0, lastSlash + 1);
  const bool rooted = folder.starts_with('/') || folder.starts_with("~/");
  const bool namesAFolder = std::count(folder.begin(), folder.end(), '/') >= 2;
  if (!rooted || !namesAFolder || folder.find("..") != std::string::npos) return false;
  // The empty second piece makes the end open, so a fragment that begins in the folder's path and
  // runs on below it counts as reached.
  return OpenText({folder, ""}).reaches(places) == nullptr;
}

KnownVariables::KnownVariables(const StepList::Flat& steps) {
  for (const Step& step : steps) {
    if (step.type != "setVariable") continue;
    const auto name = step.params.find(std::string_view("name"));
    const auto value = step.params.find(std::string_view("value"));
    if (name == step.params.end()) continue;
    // Resolved from the steps before this one only, so the order matters. A missing value counts
    // as empty text.
    std::optional<std::string> known =
        value == step.params.end() ? std::string() : resolved(value->second.stringValue());
    learn(std::string(text::trimmedWhitespaceAndNewlines(name->second.stringValue())), known);
    learn(step.name + ".value", std::move(known));
  }
}

void KnownVariables::learn(const std::string& reference, std::optional<std::string> value) {
  const auto [at, added] = values_.try_emplace(reference, value);
  // Once open, a reference stays open: after "a" and then "b" it holds nothing, and a further "a"
  // differs from nothing.
  if (!added && at->second != value) at->second = std::nullopt;
}

std::optional<std::string> KnownVariables::resolved(std::string_view text) const {
  std::string result;
  const Template parsed(text);
  for (const Template::Segment& segment : parsed.segments()) {
    if (const std::string* literal = segment.textPayload()) {
      result += *literal;
      continue;
    }
    const auto known = values_.find(Template::pathText(*segment.referencePath()));
    if (known == values_.end() || !known->second) return std::nullopt;
    result += *known->second;
  }
  return result;
}

OpenText KnownVariables::open(std::string_view text) const {
  std::vector<std::string> pieces(1);
  const Template parsed(text);
  for (const Template::Segment& segment : parsed.segments()) {
    if (const std::string* literal = segment.textPayload()) {
      pieces.back() += *literal;
      continue;
    }
    const auto known = values_.find(Template::pathText(*segment.referencePath()));
    if (known != values_.end() && known->second) {
      pieces.back() += *known->second;
    } else {
      pieces.emplace_back();
    }
  }
  // Done after the values are filled in, so that a backslash ending one part and a space beginning
  // the next are still read as an escaped space.
  for (std::string& piece : pieces) piece = normalised(piece);
  return OpenText(std::move(pieces));
}

}  // namespace brindlet::AgentSafety
