/*
 * Lays out the General settings as one scrolling column of sections. Three file-local helpers do
 * the repeated work: section() adds a group and returns its rows, labelled() puts a control beside
 * its label, and switchFor() makes a check box that reports to a callback. The timer, website icon
 * and appearance controls take their value from GeneralSettings at construction and write changes
 * back to it. The login switch is also read again later: showLogin() runs after a toggle, on the
 * login item's changed signal and when the page is shown.
 */
#include "gui/settings/general_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gui/fields/hotkey_field.h"
#include "gui/kit/layouts.h"
#include "gui/kit/segmented_choice.h"
#include "core/settings/general_settings.h"
#include "core/linux_wording.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/kit/text_tint.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "core/qt_text.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// A section: a group with an optional header, its rows, and an optional footer note under it.
QVBoxLayout* section(QVBoxLayout* page, const QString& header, const QString& footer = {}) {
  // The group's parent is the widget that page is installed on, so page must already belong to
  // one.
  auto* group = new QGroupBox(header, page->parentWidget());
  if (!header.isEmpty()) group->setObjectName(header);
  auto* rows = new QVBoxLayout(group);
  page->addWidget(group);
  if (!footer.isEmpty()) {
    page->addWidget(
        Kit::label(footer, {.text = Theme::TextStyle::caption, .secondary = true, .wraps = true}, page->parentWidget()));
  }
  // The footer is already placed, so the caller can fill these rows afterwards without disturbing
  // the order on the page.
  return rows;
}

// A labelled row: the label on the left, the control on the right. A field is named after the
// label; a button or a value says what it shows, and the label describes it.
void labelled(QVBoxLayout* rows, const QString& label, QWidget* control) {
  auto* row = new QHBoxLayout();
  // The title takes the control's parent, so the control has to be created with one before this
  // call.
  auto* title = Kit::label(label, control->parentWidget());
  row->addWidget(title, 1);
  row->addWidget(control);
  if (qobject_cast<QAbstractButton*>(control) != nullptr || qobject_cast<QLabel*>(control) != nullptr) {
    control->setAccessibleDescription(label);
  } else if (control->accessibleName().isEmpty()) {
    // A name the control already carries wins over the label.
    control->setAccessibleName(label);
  }
  rows->addLayout(row);
}

QCheckBox* switchFor(const QString& title, bool on, std::function<void(bool)> changed, QWidget* parent) {
  auto* box = new QCheckBox(title, parent);
  // Set before the connection is made, so the starting value isn't reported to changed as a
  // choice.
  box->setChecked(on);
  box->setAccessibleName(title);
  QObject::connect(box, &QCheckBox::toggled, parent, std::move(changed));
  return box;
}

}  // namespace

GeneralPage::GeneralPage(GeneralSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
  auto* outer = Kit::column(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* page = new QVBoxLayout(content);
  page->setSpacing(Space::regular);
  // QScrollArea needs the content's layout in place before setWidget(); with a layout added later
  // the content wouldn't show.
  scroll->setWidget(content);
  outer->addWidget(scroll);

  section(page, QStringLiteral("General"))->addWidget(generalSection());
  section(page, {},
          toQt(LinuxWording::timerSection))
      ->addWidget(switchFor(toQt(LinuxWording::timerSwitch),
                            settings_.showTimerInMenuBar(),
                            [this](bool shown) { settings_.setShowTimerInMenuBar(shown); }, content));

  // Both lambdas go through settings_, so the shortcut has its home there and the page keeps no
  // copy.
  Binding<Value> shortcut([this] { return settings_.quickRunShortcut(); },
                          [this](const Value& value) { settings_.setQuickRunShortcut(value); });
  auto* field = new HotkeyField(std::move(shortcut), content);
  field->setObjectName(QStringLiteral("quickRunShortcut"));
  labelled(section(page, {},
                   QStringLiteral("Opens a search box from anywhere: type a few letters of a macro's name and press "
                                  "Return to run it.")),
           QStringLiteral("Quick Run shortcut"), field);

  section(page, {}, QStringLiteral("The icon is asked for from the website itself, once, and kept on this computer."))
      ->addWidget(switchFor(QStringLiteral("Show a website's icon on steps that open a link"), settings_.showSiteIcons(),
                            [this](bool shown) { settings_.setShowSiteIcons(shown); }, content));

  QVBoxLayout* updates = section(page, QStringLiteral("Updates"));
  auto* version = Kit::label(toQt(settings_.versions().current), content);
  version->setObjectName(QStringLiteral("currentVersion"));
  version->setTextInteractionFlags(Qt::TextSelectableByMouse);
  labelled(updates, QStringLiteral("Version"), version);
  // Decided once, while the page is built: if an update becomes ready later, this page keeps
  // showing the note.
  if (const auto ready = settings_.readyLine()) {
    auto* whatsNew = new QPushButton(QStringLiteral("See What's New\u2026"), content);
    whatsNew->setObjectName(QStringLiteral("seeWhatsNew"));
    connect(whatsNew, &QPushButton::clicked, this, [this] { settings_.seeWhatsNew(); });
    labelled(updates, toQt(*ready), whatsNew);
  } else {
    auto* note = Kit::label(toQt(GeneralSettings::updatesNote()), content);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    Kit::setTextFont(*note, Theme::TextStyle::callout);
    updates->addWidget(note);
  }

  auto* feedback = new QPushButton(QStringLiteral("Send Feedback\u2026"), content);
  feedback->setObjectName(QStringLiteral("sendFeedback"));
  connect(feedback, &QPushButton::clicked, this, [this] { settings_.sendFeedback(); });
  labelled(section(page, QStringLiteral("Feedback")), QStringLiteral("Ideas, problems and questions"), feedback);

  auto* folder = new QPushButton(QStringLiteral("Show in File Manager"), content);
  folder->setObjectName(QStringLiteral("showDataFolder"));
  connect(folder, &QPushButton::clicked, this, [this] { settings_.showDataFolder(); });
  labelled(section(page, QStringLiteral("Data")), QStringLiteral("Macros are stored as JSON files"), folder);
  // Takes up the spare height, so that the sections stay together at the top of a tall window.
  page->addStretch(1);
}

// Called from the constructor, and the place where login_ and loginError_ are set; showLogin()
// uses both unchecked, so nothing may call it earlier.
QWidget* GeneralPage::generalSection() {
  auto* box = new QWidget(this);
  auto* rows = Kit::column(box);
  login_ = new QCheckBox(toQt(GeneralSettings::loginTitle()), box);
  login_->setObjectName(QStringLiteral("openAtLogin"));
  login_->setAccessibleName(login_->text());
  rows->addWidget(login_);
  loginError_ = Kit::label(box);
  loginError_->setObjectName(QStringLiteral("loginError"));
  loginError_->setWordWrap(true);
  Kit::setTextFont(*loginError_, Theme::TextStyle::caption);
  Kit::tintText(*loginError_, Theme::ThemeColor::red);
  rows->addWidget(loginError_);
  showLogin();
  // showLogin() reads the setting back after the attempt: where launchAtLogin() still gives the
  // old value, the box returns to it, and an error, if there is one, appears beneath.
  connect(login_, &QCheckBox::toggled, this, [this](bool on) {
    settings_.setLaunchAtLogin(on);
    showLogin();
  });
  connect(&settings_.loginItem(), &LoginItemState::changed, this, &GeneralPage::showLogin);

  // The appearance as three segments.
  auto* segments = new SegmentedChoice(SegmentedChoice::Look::segments, QStringLiteral("Appearance"), box);
  // Each choice's enum value serves as the segment's id, which onChosen casts back below.
  for (const auto& row : appearanceChoices) {
    segments->add(static_cast<int>(row.value), toQt(GeneralSettings::appearanceLabel(row.value)),
                  QStringLiteral("appearance-") + toQt(row.raw));
  }
  // Chosen before onChosen is assigned, so showing the current appearance can't be written back as
  // a new choice.
  segments->setChosen(static_cast<int>(settings_.appearance()));
  segments->onChosen = [this](int id) { settings_.setAppearance(static_cast<AppearanceChoice>(id)); };
  auto* appearance = new QHBoxLayout();
  appearance->addWidget(Kit::label(QStringLiteral("Appearance"), box), 1);
  appearance->addWidget(segments);
  rows->addLayout(appearance);
  return box;
}

void GeneralPage::showEvent(QShowEvent* event) {
  // The reading comes first, since showLogin() draws what settings_ then reports.
  settings_.readLoginItem();
  showLogin();
  QWidget::showEvent(event);
}

void GeneralPage::showLogin() {
  // Without the blocker a changed box would emit toggled, and merely showing the state would call
  // setLaunchAtLogin().
  const QSignalBlocker quiet(login_);
  login_->setChecked(settings_.launchAtLogin());
  const std::optional<std::string> error = settings_.loginError();
  loginError_->setText(error ? toQt(*error) : QString());
  loginError_->setVisible(error.has_value());
}

}  // namespace brindlet
