#pragma once
// The one prominent button of a view ("Run", "Next Step"): filled with the brand colour, its
// text white, in the light and the dark appearance alike, and drawn again when they switch.

class QPushButton;

namespace brindlet::Kit {

void fillWithBrand(QPushButton& button);

}  // namespace brindlet::Kit
