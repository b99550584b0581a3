#include "gui/fields/app_field.h"

#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "gui/fields/app_chooser.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace {

constexpr int iconSide = 16;
// The pull-down's arrow after the title: its side, the room before it and after it.
constexpr int arrowSide = 9;
constexpr int arrowGap = Theme::Metrics::Space::close;
constexpr int arrowEnd = Theme::Metrics::Space::small;
constexpr int arrowRoom = arrowGap + arrowSide + arrowEnd;

// A menu entry's text as written: "&" is not a mnemonic.
QString shownLiterally(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

}  // namespace

AppField::AppField(AppImages& apps, Binding<QString> value, QString placeholder, QWidget* parent)
    : QToolButton(parent), apps_(apps), value_(std::move(value)), placeholder_(std::move(placeholder)) {
  setObjectName(QStringLiteral("appField"));
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setPopupMode(QToolButton::InstantPopup);
  setIconSize(QSize(iconSide, iconSide));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("apps"));
  // The running apps are read again each time the menu opens; it opens with those last read and
  // takes the fresh ones in place when they come.
  connect(menu_, &QMenu::aboutToShow, this, [this] {
    apps_.catalog().refresh();
    fillMenu();
  });
  connect(&apps_.catalog(), &AppCatalog::changed, this, [this] {
    refresh();
    if (menu_->isVisible()) fillMenu();
  });
  setMenu(menu_);
  refresh();
}

void AppField::refresh() {
  const QString id = value_.get();
  const std::string key = id.toStdString();
  const QIcon icon = id.isEmpty() ? QIcon() : apps_.icon(key);
  QString title;
  if (!id.isEmpty()) {
    title = QString::fromStdString(apps_.catalog().name(key));
  } else {
    title = placeholder_.isEmpty() ? QStringLiteral("Choose an app") : placeholder_;
  }
  setIcon(icon);
  // A tool button's text takes "&" as a mnemonic; the name is shown as written.
  setText(shownLiterally(title));
  setAccessibleName(title);
  adjustSize();
}

void AppField::fillMenu() {
  menu_->clear();
  if (placeholder_.toLower().startsWith(QStringLiteral("any"))) {
    menu_->addAction(shownLiterally(placeholder_), this, [this] { write(QString()); });
    menu_->addSeparator();
  }
  menu_->addSection(QStringLiteral("Running now"));
  for (const AppCatalog::Entry& app : apps_.catalog().running()) {
    const QString id = QString::fromStdString(app.id);
    const QString name = app.name.empty() ? id : QString::fromStdString(app.name);
    menu_->addAction(shownLiterally(name), this, [this, id] { write(id); });
  }
  menu_->addSeparator();
  menu_->addAction(QStringLiteral("Choose from Applications\u2026"), this, &AppField::choose);
}

void AppField::choose() {
  auto* chooser = new AppChooser(apps_, this);
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  connect(chooser, &QDialog::accepted, this, [this, chooser] {
    const QString id = chooser->chosen();
    if (!id.isEmpty()) write(id);
  });
  chooser->open();
}

QSize AppField::sizeHint() const {
  const QSize titled = QToolButton::sizeHint();
  return {titled.width() + arrowRoom, titled.height()};
}

void AppField::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton button;
  initStyleOption(&button);
  // The style would draw its arrow over the title's end: the title keeps the room the style
  // reserves for it, and the arrow has the room sizeHint() adds.
  button.features &= ~QStyleOptionToolButton::HasMenu;
  QStyleOptionToolButton title = button;
  button.text.clear();
  button.icon = QIcon();
  painter.drawComplexControl(QStyle::CC_ToolButton, button);
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &button, this);
  const QRect inside = rect().adjusted(frame, frame, -frame, -frame);
  title.rect = QStyle::visualRect(layoutDirection(), rect(), inside.adjusted(0, 0, -arrowRoom, 0));
  painter.drawControl(QStyle::CE_ToolButtonLabel, title);
  const QRect arrow(inside.right() + 1 - arrowEnd - arrowSide, inside.center().y() - arrowSide / 2, arrowSide, arrowSide);
  const QColor ink = Theme::color(isEnabled() ? Theme::Semantic::secondaryText : Theme::Semantic::tertiaryText,
                                  Theme::appearanceOf(*this));
  painter.drawPixmap(QStyle::visualRect(layoutDirection(), rect(), arrow),
                     Theme::symbol("chevron.down", ink, arrowSide, devicePixelRatioF()));
}

void AppField::write(const QString& id) {
  if (id != value_.get()) value_.set(id);
  refresh();
}

}  // namespace brindlet
