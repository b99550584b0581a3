#pragma once
// Where a popup opened from a button goes on the screen: under the button when it fits there,
// over it when it doesn't and there is more room above, and never past the screen's sides.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace brindlet::Kit {

// `anchor` is the button, `available` the screen's available area, both in screen coordinates.
QPoint popupPlacement(const QRect& anchor, QSize popup, const QRect& available);

}  // namespace brindlet::Kit
