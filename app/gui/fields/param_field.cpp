/*
 * Builds the editor for one setting and keeps it showing the bound value. The constructor calls
 * `make`, which picks the widget by the setting's kind and leaves in `refresh_` the function that
 * brings it up to date; `refresh` then runs that function with the variables on offer. Edits go
 * the other way, through `value_` directly or through the text binding from `text`, which turns
 * typed text into a value. The editors listen to signals of the person's edits only, so a refresh
 * doesn't write.
 */
#include "gui/fields/param_field.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "actions/sounds.h"
#include "core/fields/kind_values.h"
#include "core/fields/menu_groups.h"
#include "core/fields/number_entry.h"
#include "core/fields/param_form_rules.h"
#include "core/fields/picker_entries.h"
#include "gui/fields/app_field.h"
#include "gui/fields/coordinates_field.h"
#include "gui/fields/device_field.h"
#include "gui/fields/hotkey_field.h"
#include "gui/fields/option_picker.h"
#include "gui/fields/pill_text_view.h"
#include "gui/fields/time_field.h"
#include "gui/fields/variable_text_field.h"
#include "gui/fields/weekday_field.h"
#include "gui/kit/layouts.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"
#include "core/qt_text.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int numberWidth = 150;
constexpr int variableNameWidth = 220;
constexpr int macroSymbolSide = 16;

// A row of widgets at the leading edge, 6 points apart.
QHBoxLayout* rowOf(QWidget* owner) {
  auto* row = Kit::row(owner, Space::close);
  return row;
}

std::vector<OptionPicker::Entry> choiceEntries(const std::vector<Choice>& choices) {
  std::vector<OptionPicker::Entry> entries;
  for (const MenuGroups::ChoiceRun& run : MenuGroups::choiceRuns(choices)) {
    // A run without a title lists its choices with no heading above them.
    if (run.title) entries.push_back({.label = toQt(*run.title), .value = {}, .heading = true});
    for (const Choice& choice : run.choices) entries.push_back({.label = toQt(choice.label), .value = toQt(choice.value)});
  }
  return entries;
}

std::vector<OptionPicker::Entry> pickerEntries(const std::vector<PickerEntries::Entry>& entries) {
  std::vector<OptionPicker::Entry> shown;
  for (const PickerEntries::Entry& entry : entries) {
    shown.push_back({.label = toQt(entry.label), .value = toQt(entry.value), .dividerBefore = entry.dividerBefore});
  }
  return shown;
}

}  // namespace

ParamField::ParamField(const ParamSpec& setting, Binding<Value> value, const ViewServices& services,
                       const FieldChoices* choices, QWidget* parent)
    : QWidget(parent), spec_(setting), value_(std::move(value)) {
  auto* row = rowOf(this);
  // `make` also sets `refresh_`, so it has to come before the `refresh` at the end, which shows
  // the stored value for the first time.
  editor_ = make(spec_, services, choices);
  // Text fills the width; every other editor keeps its natural size at the leading edge.
  using Case = ParamKind::Case;
  const Case kind = spec_.kind.kindCase();
  const bool fills = kind == Case::text || kind == Case::multiline || kind == Case::code || kind == Case::file;
  row->addWidget(editor_, fills ? 1 : 0);
  if (!fills) row->addStretch();
  refresh({});
}

void ParamField::refresh(const std::vector<VariableOption>& variables) {
  // Kept for the file kind, whose chooser answers later and refreshes its text field with them. A
  // setting that takes no references is offered none.
  variables_ = spec_.supportsVariables() ? variables : std::vector<VariableOption>{};
  if (refresh_) refresh_(variables_);
}

// The binding holds copies of the value's binding and of the setting, not this object, so an
// editor can keep it. Each write goes through ParamFormRules::fromText, which needs the setting to
// make the right value of the text.
Binding<QString> ParamField::text() const {
  return {[value = value_] { return toQt(value.get().stringValue()); },
          [value = value_, setting = spec_](const QString& typed) {
            value.set(ParamFormRules::fromText(setting, typed.toStdString()));
          }};
}

// `services` is used only during the call, so what an editor needs later is copied out of it,
// while the pickers keep the `choices` pointer itself. A case that leaves `refresh_` empty, as for
// an app setting without apps, makes `refresh` do nothing.
QWidget* ParamField::make(const ParamSpec& setting, const ViewServices& services, const FieldChoices* choices) {
  using Case = ParamKind::Case;
  switch (setting.kind.kindCase()) {
    case Case::choice: {
      const std::vector<Choice>& choices = setting.kind.choices();
      // A sound setting is known by its list alone: whichever setting offers exactly
      // Sounds::choices() plays the picked sound, except for the own-file choice, which is only
      // stored.
      const bool sounds = choices == Sounds::choices();
      auto* picker = new OptionPicker(
          text(),
          [sounds, play = services.playSound](const QString& chosen) {
            if (sounds && play && chosen != QLatin1String(Sounds::ownFile)) play(chosen.toStdString());
          },
          this);
      picker->setAccessibleName(toQt(setting.label));
      // The choices are fixed with the setting, so the entries are made once and kept in the
      // function.
      refresh_ = [picker, entries = choiceEntries(choices)](const auto&) { picker->refresh(entries); };
      return picker;
    }
    case Case::device: {
      auto* field = new DeviceField(text(), *setting.kind.deviceKind(), setting.placeholder, services.deviceNames, this);
      refresh_ = [field](const auto&) { field->refresh(); };
      return field;
    }
    case Case::text:
    case Case::multiline:
    case Case::code:
    case Case::number: {
      const Case kind = setting.kind.kindCase();
      const bool oneLine = kind == Case::text || kind == Case::number;
      const VariableTextField::Options options{
          .placeholder = toQt(setting.placeholder),
          .singleLine = oneLine,
          .monospaced = kind == Case::code,
          .minimumLines = kind == Case::code ? 4 : kind == Case::multiline ? 2 : 1};
      // The number binding needs the field, which in turn is built from that binding. The shared
      // QPointer lets the binding come first and learn of the field afterwards; until then, and
      // once the field is deleted, it is null and the getter gives the stored text.
      auto field = std::make_shared<QPointer<VariableTextField>>();
      Binding<QString> bound = text();
      if (kind == Case::number) {
        // While typed, a text that already stands for the stored number ("0.", "1e1") stays.
        bound = {[value = value_, field] {
                   const QString stored = toQt(value.get().stringValue());
                   if (!*field) return stored;
                   const QString shown = (*field)->textView()->raw();
                   // Where "1e1" stands for a stored 10 and shouldRefresh says no, the getter
                   // answers "1e1" and not "10", so a refresh doesn't rewrite the number under the
                   // person's hands.
                   return NumberEntry::shouldRefresh(shown.toStdString(), value.get(), (*field)->focused()) ? stored
                                                                                                            : shown;
                 },
                 [written = text()](const QString& typed) { written.set(typed); }};
      }
      *field = new VariableTextField(std::move(bound), options, this);
      (*field)->textView()->setAccessibleName(toQt(setting.label));
      if (kind == Case::number) (*field)->setMaximumWidth(numberWidth);
      refresh_ = [field](const std::vector<VariableOption>& variables) {
        if (*field) (*field)->refresh(variables);
      };
      return *field;
    }
    case Case::boolean: {
      auto* toggle = new QCheckBox(this);
      toggle->setAccessibleName(toQt(setting.label));
      // `clicked` is not sent by setChecked, so showing a value in the refresh never stores it.
      connect(toggle, &QCheckBox::clicked, this, [this](bool on) { value_.set(Value(on)); });
      refresh_ = [toggle, value = value_](const auto&) { toggle->setChecked(KindValues::flag(value.get())); };
      return toggle;
    }
    case Case::app: {
      // Without the apps there is nothing to offer: an empty place.
      if (services.apps == nullptr) return new QWidget(this);
      auto* field = new AppField(*services.apps, text(), toQt(setting.placeholder), this);
      refresh_ = [field](const auto&) { field->refresh(); };
      return field;
    }
    case Case::file: {
      auto* box = new QWidget(this);
      auto* row = rowOf(box);
      const QString placeholder = setting.placeholder.empty() ? QStringLiteral("~/path/to/file") : toQt(setting.placeholder);
      auto* field = new VariableTextField(text(), {.placeholder = placeholder, .singleLine = true}, box);
      field->textView()->setAccessibleName(toQt(setting.label));
      row->addWidget(field, 1, Qt::AlignVCenter);
      auto* choose = new QPushButton(QStringLiteral("Choose\u2026"), box);
      row->addWidget(choose, 0, Qt::AlignVCenter);
      connect(choose, &QPushButton::clicked, this, [this, field, files = services.files] {
        if (files == nullptr) return;
        // The answer comes after the dialog closes, when the form may be gone.
        files->fileOrFolder([self = QPointer<ParamField>(this),
                             shown = QPointer<VariableTextField>(field)](std::optional<std::filesystem::path> chosen) {
          // No path means nothing was chosen, and the stored text stays as it was.
          if (!self || !shown || !chosen) return;
          self->text().set(toQt(KindValues::abbreviatedPath(chosen->string(), QDir::homePath().toStdString())));
          // Shows the new path, with the variables offered last and not those from the time of the
          // click.
          shown->refresh(self->variables_);
        });
      });
      refresh_ = [field](const std::vector<VariableOption>& variables) { field->refresh(variables); };
      return box;
    }
    case Case::time: {
      auto* field = new TimeField(text(), this);
      refresh_ = [field](const auto&) { field->refresh(); };
      return field;
    }
    case Case::weekdays: {
      // Weekdays, like the hotkey below, bind the value itself and not its text, so fromText has
      // no part in what they write.
      auto* field = new WeekdayField(value_, this);
      refresh_ = [field](const auto&) { field->refresh(); };
      return field;
    }
    case Case::hotkey: {
      auto* field = new HotkeyField(value_, this);
      refresh_ = [field](const auto&) { field->refresh(); };
      return field;
    }
    case Case::macro: {
      auto* picker = new OptionPicker(text(), {}, this);
      picker->setAccessibleName(toQt(setting.label));
      // Symbols are drawn again only when the list or a macro's icon changed.
      struct Listed {
        std::vector<PickerEntries::Entry> entries;
        std::vector<std::string> icons;
        std::vector<OptionPicker::Entry> shown;
      };
      // Shared, because a std::function copies what it captures and each copy has to see the same
      // last listing.
      auto listed = std::make_shared<Listed>();
      refresh_ = [picker, choices, listed](const auto&) {
        static const std::vector<Macro> none;
        // The static empty list stands in when `choices` is null; the loop over it then makes no
        // round, so `choices->macroIcon` is not reached through null.
        const std::vector<Macro>& macros = choices != nullptr ? choices->macros() : none;
        std::vector<PickerEntries::Entry> entries = PickerEntries::macros(macros);
        std::vector<std::string> icons;
        for (const Macro& macro : macros) icons.push_back(choices->macroIcon(macro));
        // A newly drawn icon has a new cache key, which OptionPicker takes for a changed list.
        // Keeping the drawn entries spares it from rebuilding its rows at every refresh. `shown`
        // starts empty, so the first refresh draws them in any case.
        if (entries != listed->entries || icons != listed->icons || listed->shown.empty()) {
          listed->shown = pickerEntries(entries);
          const QColor secondary = Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(*picker));
          for (std::size_t i = 0; i < icons.size(); ++i) {
            // Relies on PickerEntries::macros putting one entry ahead of the macros: with two
            // macros the icons go to entries 1 and 2, and entry 0 has none. If that leading entry
            // changes, this offset must too.
            listed->shown[i + 1].icon = QIcon(Theme::symbol(icons[i], secondary, macroSymbolSide, picker->devicePixelRatioF()));
          }
          listed->entries = std::move(entries);
          listed->icons = std::move(icons);
        }
        picker->refresh(listed->shown);
      };
      return picker;
    }
    case Case::coordinates: {
      auto* field = new CoordinatesField(text(), toQt(setting.placeholder), services.findLocation, this);
      refresh_ = [field](const auto&) { field->refresh(); };
      return field;
    }
    case Case::variableName: {
      auto* field = new QLineEdit(this);
      field->setPlaceholderText(toQt(setting.placeholder));
      Kit::setTextFont(*field, Theme::TextStyle::body, QFont::Normal, true);
      field->setMaximumWidth(variableNameWidth);
      field->setAccessibleName(toQt(setting.label));
      // `textEdited`, unlike `textChanged`, is not sent by setText, so the refresh below doesn't
      // write back.
      connect(field, &QLineEdit::textEdited, this, [this](const QString& typed) { text().set(typed); });
      refresh_ = [field, bound = text()](const auto&) {
        const QString stored = bound.get();
        // setText moves the cursor to the end and clears the undo history, so a text that already
        // matches is left alone.
        if (field->text() != stored) field->setText(stored);
      };
      return field;
    }
    case Case::paymentAccount: {
      auto* picker = new OptionPicker(text(), {}, this);
      picker->setAccessibleName(toQt(setting.label));
      refresh_ = [picker, choices, bound = text()](const auto&) {
        static const std::vector<PaymentAccount> none;
        const std::vector<PaymentAccount>& accounts = choices != nullptr ? choices->paymentAccounts() : none;
        // The stored account is passed along with the list, so the entries may depend on it and
        // are made anew each time; OptionPicker rebuilds its rows only when they differ.
        picker->refresh(pickerEntries(PickerEntries::paymentAccounts(accounts, bound.get().toStdString())));
      };
      return picker;
    }
  }
  // For a kind value outside the cases: the constructor puts the editor into its row, so it must
  // not be null.
  return new QWidget(this);
}

}  // namespace brindlet
