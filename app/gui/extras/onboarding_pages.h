#pragma once
// What the first-run guide's pages share: their fonts, the wrapping labels, a badge beside a
// title over a line of detail, the step label and title at each page's top, and the page's
// column.
#include <QFont>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

#include "core/theme/theme_rules.h"

namespace brindlet::OnboardingPages {

// The body font at a size in pixels as designed beside the 13-pixel body (Theme::fontAt).
QFont sized(int pixels, QFont::Weight weight = QFont::Normal);
// A badge beside a title over a line of detail.
QWidget* point(const std::string& symbol, Theme::ThemeColor colour, const QString& title, const QString& detail,
               QWidget* parent);
// The step label, the title and the line under it of pages 1 to 3.
QWidget* heading(const QString& step, const QString& title, const QString& line, QWidget* parent);
QVBoxLayout* pageColumn(QWidget* page, int spacing);

}  // namespace brindlet::OnboardingPages
