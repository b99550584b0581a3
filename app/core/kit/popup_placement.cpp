/*
 * Works out a popup's top-left corner from geometry alone, choosing the side first and then
 * keeping the corner in bounds.
 */
#include "core/kit/popup_placement.h"

#include <algorithm>

namespace brindlet::Kit {

QPoint popupPlacement(const QRect& anchor, QSize popup, const QRect& available) {
  const int below = available.bottom() + 1 - (anchor.bottom() + 1);
  const int above = anchor.top() - available.top();
  const bool up = popup.height() > below && above > below;
  const int y = up ? std::max(available.top(), anchor.top() - popup.height()) : anchor.bottom() + 1;
  // The inner max matters for a popup wider than the screen: std::clamp needs its upper bound no
  // lower than its lower one.
  const int x = std::clamp(anchor.left(), available.left(), std::max(available.left(), available.right() + 1 - popup.width()));
  return {x, y};
}

}  // namespace brindlet::Kit
