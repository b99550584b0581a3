/*
 * Builds the menu for one macro, with entries that act later, when they are chosen. Labels and
 * folder choices are worked out once, as the menu is made, while edits go by the macro's id
 * through AppModel::update(). The entries hold the model by QPointer, so one chosen after the
 * model is gone does nothing.
 */
#include "gui/main_window/macro_row_menu.h"

#include <QPointer>

#include "core/main_window/row_menu.h"
#include "gui/kit/menu_text.h"

namespace brindlet {

namespace {

template <class Action>
void add(QMenu* menu, const std::string& label, Action action) {
  // With the menu as the context object, the connection ends when the menu is deleted.
  QObject::connect(menu->addAction(Kit::menuText(label)), &QAction::triggered, menu, action);
}

}  // namespace

QMenu* macroRowMenu(AppModel& model, const Macro& macro, Timestamp now, MacroRowMenuAsks asks, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("macro-row-menu"));
  // The menu deletes itself once closed, so the caller must not use the returned pointer after
  // that.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const RowMenu::Content content = RowMenu::content(macro, model.questions().folders(), now);
  QPointer<AppModel> app(&model);
  const Uuid id = macro.id;
  const auto edit = [app, id](std::function<void(Macro&)> change) {
    if (app) app->update(id, change);
  };

  add(menu, "Run", [app, id] { if (app) app->run(id); });
  add(menu, "Duplicate", [app, id] { if (app) app->duplicate(id); });
  menu->addSeparator();
  // The flip acts on the macro that update() passes in, not on the copy the label was made from.
  add(menu, content.pinLabel, [edit] { edit([](Macro& m) { m.isPinned = !m.isPinned; }); });

  QMenu* folders = menu->addMenu(QStringLiteral("Move to Folder"));
  for (const RowMenu::FolderChoice& choice : content.moveTo) {
    // The folder is copied into the entry because content is gone by the time anyone clicks.
    add(folders, choice.label, [edit, folder = choice.folder] { edit([folder](Macro& m) { m.folder = folder; }); });
  }
  folders->addSeparator();
  add(folders, "New Folder\u2026", [ask = asks.nameNewFolder, id] { if (ask) ask(id); });

  QMenu* snooze = menu->addMenu(QStringLiteral("Snooze"));
  for (const auto choice : {RowMenu::SnoozeChoice::wakeNow, RowMenu::SnoozeChoice::forAnHour,
                            RowMenu::SnoozeChoice::forFourHours, RowMenu::SnoozeChoice::untilTomorrowMorning}) {
    if (choice == RowMenu::SnoozeChoice::wakeNow && !content.canWake) continue;
    // The end counts from the click, on the application object's clock.
    add(snooze, RowMenu::label(choice), [app, edit, choice] {
      if (!app) return;
      const auto until = RowMenu::snoozeEnd(choice, app->now(), TimeZone::current());
      edit([until](Macro& m) { m.snoozedUntil = until; });
    });
  }
  menu->addSeparator();
  // Export and Delete carry a copy of the macro as it was when the menu was made, unlike the
  // entries above, which carry its id.
  add(menu, "Export\u2026", [app, macro] { if (app) app->exportMacro(macro); });
  add(menu, "Delete\u2026", [ask = asks.confirmDelete, macro] { if (ask) ask(macro); });
  return menu;
}

}  // namespace brindlet
