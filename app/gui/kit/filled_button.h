#pragma once
// The one prominent button of a view ("Run", "Next Step"): filled with the brand colour, its
// text white, in the light and the dark appearance alike, and drawn again when they switch.

class QPushButton;

namespace brindlet::Kit {

void fillWithBrand(QPushButton& button);

// A checkable button filled so only while it is checked (the chosen segment of a choice), and
// drawn as every other button while it is not.
void fillWithBrandWhileChecked(QPushButton& button);

}  // namespace brindlet::Kit
