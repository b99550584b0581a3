/*
 * Builds the update sheet once, in the constructor, from a Setup passed by value. It goes from top
 * to bottom: versions, a box of release notes with an optional link, a closing remark and two
 * buttons. Each note becomes a row of a painted dot beside a wrapping label. The sheet does not
 * install anything: "Later" rejects the dialog, and "Restart to Update" calls the function handed
 * over in the Setup.
 */
#include "gui/extras/update_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "base/app_info.h"
#include "gui/kit/filled_button.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/kit/washed_box.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "core/qt_text.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// A point's dot, as tall as the text's first line and centred on it: brand-coloured at the top
// level, the secondary colour at 60% when nested.
class PointDot final : public QWidget {
 public:
  PointDot(bool nested, int lineHeight, QWidget* parent) : QWidget(parent), nested_(nested) {
    setFixedSize(5, lineHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto appearance = Theme::appearanceOf(*this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(nested_ ? Theme::faded(Theme::color(Theme::Semantic::secondaryText, appearance), 0.6)
                             : Theme::color(Theme::ThemeColor::brand, appearance));
    // Dividing by 2.0 keeps the half: in a height of 20 the dot starts at 7.5 and is truly
    // centred.
    painter.drawEllipse(QRectF(0, (height() - 5) / 2.0, 5, 5));
  }

 private:
  bool nested_;
};

// The label is made before the dot because the dot takes its height from the label's font. Aligned
// to the top, the dot then stays beside the first line however far the text wraps.
QWidget* pointRow(const ReleaseNotes::Point& point, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(point.nested ? QStringLiteral("nestedPoint") : QStringLiteral("point"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(point.nested ? Space::large : 0, 0, 0, 0);
  layout->setSpacing(Space::medium);
  QLabel* text = Kit::label(QString::fromStdString(point.text), {.text = Theme::TextStyle::body, .wraps = true}, row);
  layout->addWidget(new PointDot(point.nested, text->fontMetrics().height(), row), 0, Qt::AlignTop);
  layout->addWidget(text, 1);
  return row;
}

}  // namespace

UpdateView::UpdateView(Setup setup, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("update"));
  setWindowTitle(QStringLiteral("Update Ready"));
  setFixedWidth(width);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(Kit::margins(Space::wide));
  column->setSpacing(Space::loose);
  // This refers into setup, which ends with the constructor, so anything that runs later has to
  // capture its own copy.
  const auto& ready = setup.ready;
  // With no update waiting, the dialog keeps its title and width but has no content or buttons.
  if (!ready) return;

  auto* header = new QVBoxLayout();
  header->setSpacing(Space::narrow);
  QLabel* title = Kit::label(QStringLiteral("Update Ready"), {.wraps = true}, this);
  Kit::setTextFont(*title, Theme::sheetTitleFont);
  header->addWidget(title);
  QLabel* versions = Kit::label(toQt(AppInfo::name) + QStringLiteral(" ") + QString::fromStdString(setup.currentVersion) +
                                    QStringLiteral(" \u2192 ") + QString::fromStdString(ready->version),
                                {.text = Theme::TextStyle::body, .secondary = true, .wraps = true}, this);
  versions->setObjectName(QStringLiteral("versions"));
  header->addWidget(versions);
  column->addLayout(header);

  auto* box = new Kit::WashedBox(10, this);
  box->setObjectName(QStringLiteral("notes"));
  auto* notes = new QVBoxLayout(box);
  notes->setContentsMargins(Kit::margins(Space::loose));
  notes->setSpacing(Space::medium);
  QLabel* heading = Kit::label(QStringLiteral("WHAT'S NEW"), {.secondary = true, .wraps = true}, box);
  Kit::setTextFont(*heading, [] {
    QFont caption = Theme::font(Theme::TextStyle::caption, QFont::Bold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return caption;
  });
  notes->addWidget(heading);
  // An empty list of notes gets one general row, so the heading never stands above nothing.
  if (ready->notes.empty()) notes->addWidget(pointRow({.text = "Fixes and small improvements.", .nested = false}, box));
  for (const ReleaseNotes::Point& point : ready->notes) notes->addWidget(pointRow(point, box));
  const QUrl address(QString::fromStdString(setup.changelog));
  // The link is left out when there is no address or when QUrl cannot make a valid one of it.
  if (!setup.changelog.empty() && address.isValid()) {
    auto* link = Kit::richLabel({}, box);
    // In the brand colour of the appearance it is drawn in.
    Kit::PaletteFollower::follow(*link, QStringLiteral("linkColour"), [link, address] {
      const QColor brand = Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(*link));
      // The colour is part of the HTML, so the whole text is rebuilt to change it. Both values go
      // through a single arg() call, which fills the placeholders in one pass; with two chained
      // calls, a sequence such as %20 inside the address could be taken for a placeholder.
      // Escaping keeps quotes and ampersands in the address from breaking the attribute.
      link->setText(QStringLiteral("<a href=\"%1\" style=\"color: %2\">Every version's changes</a>")
                        .arg(address.toString().toHtmlEscaped(), brand.name()));
    });
    link->setObjectName(QStringLiteral("changelog"));
    link->setOpenExternalLinks(true);
    Kit::setTextFont(*link, Theme::TextStyle::callout);
    notes->addSpacing(Space::tiny);
    notes->addWidget(link);
  }
  column->addWidget(box);

  column->addWidget(Kit::label(toQt(AppInfo::name) + QStringLiteral(" is back in a few seconds, with your macros as they were. Or it "
                                                        "updates the next time it quits."),
                               {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true}, this));

  auto* buttons = new QHBoxLayout();
  auto* later = new QPushButton(QStringLiteral("Later"), this);
  later->setObjectName(QStringLiteral("later"));
  // Push buttons in a dialog are auto-default, so "Later" would answer Return while it has the
  // focus. Turning that off leaves Return to the restart button.
  later->setAutoDefault(false);
  connect(later, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(later);
  buttons->addStretch(1);
  auto* restart = new QPushButton(QStringLiteral("Restart to Update"), this);
  restart->setObjectName(QStringLiteral("restart"));
  restart->setDefault(true);
  Kit::fillWithBrand(*restart);
  // The function is moved out of setup, so nothing after this may use it from there. The test
  // matters because calling an empty std::function throws. The dialog does not close itself on
  // this path; that is left to the function.
  connect(restart, &QPushButton::clicked, this, [restartToUpdate = std::move(setup.restartToUpdate)] {
    if (restartToUpdate) restartToUpdate();
  });
  buttons->addWidget(restart);
  column->addLayout(buttons);
}

}  // namespace brindlet
