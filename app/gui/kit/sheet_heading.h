#pragma once
// The two lines that open a sheet: its title, bold in the sheet-title size, and 3 pixels under
// it a line in the secondary colour that wraps. The labels are named "sheet-title" and
// "sheet-subtitle".
class QLayout;
class QString;
class QWidget;

namespace brindlet::Kit {

QLayout* sheetHeading(const QString& title, const QString& subtitle, QWidget* parent);

}  // namespace brindlet::Kit
