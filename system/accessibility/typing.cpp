/*
 * Cuts text into pieces for typing, adding whole characters to the current piece and counting
 * their UTF-16 units until the next one wouldn't fit.
 */
#include "accessibility/typing.h"

#include "text/text.h"

namespace brindlet::Typing {

std::vector<std::string> chunks(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  std::size_t units = 0;
  for (char32_t scalar : text::scalars(text)) {
    const std::size_t needs = scalar > 0xFFFF ? 2 : 1;
    // With 15 units held, a two-unit character would make 17, so the piece closes at 15.
    if (units + needs > chunkUnits) {
      pieces.push_back(std::move(piece));
      piece.clear();
      units = 0;
    }
    text::appendScalar(piece, scalar);
    units += needs;
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace brindlet::Typing
