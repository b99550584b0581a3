#pragma once
// A text beside its NFC form, so that a search can run on the NFC form (where canonically
// equivalent spellings meet) and what it finds be cut from the text as written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::text {

class NormalizedText {
 public:
  explicit NormalizedText(std::string_view original);

  const std::string& original() const { return original_; }
  const std::string& nfc() const { return changes_.empty() ? original_ : nfc_; }

  // The same place in the other form. Normalisation works stretch by stretch (each stretch
  // begins at a character it cannot join to what came before); a place inside a stretch that
  // it changed has no counterpart.
  std::optional<std::size_t> originalOffset(std::size_t nfcOffset) const;
  std::optional<std::size_t> nfcOffset(std::size_t originalOffset) const;

 private:
  struct Change {
    std::size_t originalBegin, originalEnd;
    std::size_t nfcBegin, nfcEnd;
  };

  std::string original_;
  std::string nfc_;              // only when it differs
  std::vector<Change> changes_;  // the changed stretches, in order
};

}  // namespace brindlet::text
