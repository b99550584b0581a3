/*
 * Lets the person connect or disconnect Claude Code, set two permissions for agents and copy the
 * setup texts. Clicks and toggles call the model, and its changed signal runs refresh(), which
 * redraws the varying parts from the model's answers. While a found tool's connection is still
 * unknown, refresh() itself asks the model to check. The helpers permissionSwitch() and copyable()
 * build the repeated blocks, and the latter also registers its button for refresh().
 */
#include "gui/settings/authoring_card.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/app_info.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/settings/page_parts.h"
#include "gui/kit/symbol_label.h"
#include "gui/kit/text_tint.h"
#include "gui/settings/settings_panel.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "core/linux_wording.h"
#include "core/qt_text.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {


const std::string app(AppInfo::name);

}  // namespace

AuthoringCard::AuthoringCard(const AgentTools& tools, QWidget* parent)
    : QWidget(parent), model_(new AuthoringCardModel(tools, this)) {
  setObjectName(QStringLiteral("authoring-card"));
  auto* outer = Kit::column(this);
  auto* panel = new SettingsPanel(SettingsPanel::Fill::wash, 0.04, this);
  outer->addWidget(panel);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(Kit::margins(Space::loose));
  column->setSpacing(Space::regular);

  auto* title = new SymbolLabel("wand.and.stars", "Let an AI agent write macros", Theme::TextStyle::body, panel);
  Kit::setTextFont(*title->text(), Theme::TextStyle::body, QFont::DemiBold);
  title->setSecondary(false);
  column->addWidget(title);
  column->addWidget(Kit::label(toQt("An agent such as Claude Code can learn what " + app +
                                    " can do, write a macro and offer it to you. It can read your macros, but it can't add or "
                                    "change one: each proposal opens here for you to read, and a new macro arrives switched "
                                    "off. It can run only the macros you mark \u201cAgents can run this macro\u201d."),
                               {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true}, panel));

  auto* line = new QHBoxLayout();
  line->setSpacing(Space::regular);
  status_ = new SymbolLabel("link", "", Theme::TextStyle::body, panel);
  status_->setObjectName(QStringLiteral("claude-status"));
  line->addWidget(status_, 1);
  connect_ = new QPushButton(QStringLiteral("Connect Claude Code"), panel);
  connect_->setObjectName(QStringLiteral("connect-claude"));
  connect_->setDefault(true);
  // connection() is read here and for the snippets below, while the card is built; refresh()
  // doesn't renew these texts.
  connect_->setToolTip(toQt("Runs: " + model_->connection().claudeCode));
  QObject::connect(connect_, &QPushButton::clicked, this, [this] { model_->change(true); });
  line->addWidget(connect_);
  disconnect_ = new QPushButton(QStringLiteral("Disconnect"), panel);
  disconnect_->setObjectName(QStringLiteral("disconnect-claude"));
  QObject::connect(disconnect_, &QPushButton::clicked, this, [this] { model_->change(false); });
  line->addWidget(disconnect_);
  column->addLayout(line);
  message_ = Kit::label({}, {.text = Theme::TextStyle::callout, .wraps = true}, panel);
  message_->setObjectName(QStringLiteral("claude-message"));
  Kit::tintText(*message_, Theme::ThemeColor::red);
  column->addWidget(message_);
  hint_ = Kit::label(QStringLiteral("Start a new Claude Code session, then ask it to make you a macro."),
                     {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true}, panel);
  column->addWidget(hint_);

  // permissionSwitch() puts the whole row into the panel's layout itself and hands back only the
  // check box, so there is no addWidget() for it here.
  readActivity_ = permissionSwitch(
      QStringLiteral("Agents can read what my macros did"),
      QStringLiteral("Lets an agent find out why a macro isn't working: its recent runs, errors, and what last "
                     "triggered it. That includes real values, such as file names and amounts."),
      panel);
  readActivity_->setObjectName(QStringLiteral("may-read-activity"));
  // The box is still unchecked at this point; the refresh() that ends the constructor sets it from
  // the model with signals blocked, so filling it in doesn't write the permission back.
  QObject::connect(readActivity_, &QCheckBox::toggled, this, [this](bool on) { model_->setMayReadActivity(on); });
  proposeScripts_ = permissionSwitch(
      QStringLiteral("Agents can propose steps that run code"),
      toQt("Off, a macro from an agent can only use " + app + std::string(LinuxWording::ownStepsOnly)),
      panel);
  proposeScripts_->setObjectName(QStringLiteral("may-propose-scripts"));
  QObject::connect(proposeScripts_, &QCheckBox::toggled, this, [this](bool on) { model_->setMayProposeScripts(on); });

  auto* others = new QToolButton(panel);
  others->setObjectName(QStringLiteral("other-apps"));
  others->setText(QStringLiteral("Other apps, or by hand"));
  others->setCheckable(true);
  others->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  others->setArrowType(Qt::RightArrow);
  others->setAutoRaise(true);
  column->addWidget(others);
  auto* snippets = new QWidget(panel);
  auto* snippetColumn = new QVBoxLayout(snippets);
  snippetColumn->setContentsMargins(0, Space::close, 0, 0);
  snippetColumn->setSpacing(Space::regular);
  // The block is made as a child of the card and moves under snippets when it is added to that
  // widget's layout.
  snippetColumn->addWidget(copyable("For Claude Code, in a terminal", model_->connection().claudeCode));
  snippetColumn->addWidget(copyable("For other apps that use MCP, in their settings", model_->connection().settings));
  // Hidden to match the button's unchecked state and right-pointing arrow; from here on the
  // toggled handler changes arrow and visibility together.
  snippets->setVisible(false);
  column->addWidget(snippets);
  QObject::connect(others, &QToolButton::toggled, this, [others, snippets](bool open) {
    others->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    snippets->setVisible(open);
  });

  QObject::connect(model_, &AuthoringCardModel::changed, this, [this] { refresh(); });
  refresh();
}

void AuthoringCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  model_->check();
}

// Builds a check box with its explanation indented beneath and appends both to parent's layout, so
// parent must already have one. The caller connects the signal and names the box.
QCheckBox* AuthoringCard::permissionSwitch(const QString& title, const QString& detail, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* column = Kit::column(row, Space::hairline);
  auto* box = new QCheckBox(title, row);
  // The explanation is a separate label, so it is also tied to the box for screen readers.
  box->setAccessibleDescription(detail);
  column->addWidget(box);
  QLabel* explanation = Kit::label(detail, {.text = Theme::TextStyle::caption, .secondary = true, .wraps = true}, row);
  explanation->setContentsMargins(Space::explanationIndent, 0, 0, 0);
  column->addWidget(explanation);
  parent->layout()->addWidget(row);
  return box;
}

// Builds a titled block with a Copy button and the text to copy. The title doubles as the key that
// tells which block was copied, so each block needs a different one; with a shared title both
// buttons would read Copied.
QWidget* AuthoringCard::copyable(const std::string& title, const std::string& shown) {
  auto* block = new QWidget(this);
  auto* column = Kit::column(block, Space::small);
  auto* header = new QHBoxLayout();
  QLabel* heading =
      Kit::label(toQt(title), {.text = Theme::TextStyle::callout, .weight = QFont::Medium, .wraps = true}, block);
  header->addWidget(heading, 1);
  auto* copy = new QPushButton(QStringLiteral("Copy"), block);
  copy->setObjectName(QStringLiteral("copy"));
  // title and shown are captured by value, because a click comes when the caller's strings may be
  // long gone.
  QObject::connect(copy, &QPushButton::clicked, this, [this, title, shown] {
    QGuiApplication::clipboard()->setText(toQt(shown));
    model_->noteCopied(title);
  });
  header->addWidget(copy);
  copyButtons_.emplace_back(title, copy);
  column->addLayout(header);
  auto* panel = new SettingsPanel(SettingsPanel::Fill::wash, 0.06, block);
  auto* inside = new QVBoxLayout(panel);
  inside->setContentsMargins(Kit::margins(Space::medium));
  inside->addWidget(Kit::label(
      toQt(shown), {.text = Theme::TextStyle::callout, .monospaced = true, .wraps = true, .selectable = true}, panel));
  column->addWidget(panel);
  return block;
}

void AuthoringCard::refresh() {
  const bool found = model_->toolFound();
  // Found with no answer yet (at the first drawing, or installed since): asked now, so that
  // "Checking Claude Code…" always ends.
  if (found && !model_->connected()) model_->check();
  // connected() has three answers: yes, no and not known yet. Only yes counts here, so while the
  // answer is open for a found tool, the card shows the link symbol and the Connect button, and
  // connectEnabled() decides whether it can be pressed.
  const bool connected = model_->connected() == true;
  if (!found) {
    status_->set("questionmark.circle", model_->statusText(), std::nullopt);
  } else if (connected) {
    status_->set("checkmark.circle.fill", model_->statusText(), Theme::ThemeColor::green);
  } else {
    status_->set("link", model_->statusText(), std::nullopt);
  }
  // With the tool found, exactly one of the two buttons shows; without it, neither.
  connect_->setVisible(found && !connected);
  connect_->setEnabled(model_->connectEnabled());
  disconnect_->setVisible(found && connected);
  disconnect_->setEnabled(!model_->working());
  message_->setVisible(model_->message().has_value());
  message_->setText(toQt(model_->message().value_or("")));
  hint_->setVisible(connected);
  {
    // setChecked() emits toggled when the value changes, which would send the model's own value
    // back to it as if the person had switched it. The blockers end with this block.
    const QSignalBlocker quietRead(readActivity_);
    readActivity_->setChecked(model_->mayReadActivity());
    const QSignalBlocker quietScripts(proposeScripts_);
    proposeScripts_->setChecked(model_->mayProposeScripts());
  }
  for (const auto& [title, button] : copyButtons_) {
    const bool copied = model_->copied() == title;
    button->setText(copied ? QStringLiteral("Copied") : QStringLiteral("Copy"));
    // Both buttons can show the same word, so the spoken name adds the title, as in "Copy For
    // Claude Code, in a terminal".
    button->setAccessibleName(toQt((copied ? "Copied " : "Copy ") + title));
  }
}

}  // namespace brindlet
