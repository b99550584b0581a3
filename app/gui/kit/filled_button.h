#pragma once
// Buttons drawn in colours of their own, taken again whenever the appearance switches. The one
// prominent button of a view ("Run", "Next Step") is filled with the brand colour, its text white,
// in the light and the dark appearance alike.

class QAbstractButton;
class QPushButton;

namespace brindlet::Kit {

void fillWithBrand(QPushButton& button);

// A checkable button filled so only while it is checked (the chosen segment of a choice), and
// drawn as every other button while it is not.
void fillWithBrandWhileChecked(QPushButton& button);

// A borderless button whose text is in the secondary colour ("Otherwise…").
void showTextSecondary(QAbstractButton& button);

}  // namespace brindlet::Kit
