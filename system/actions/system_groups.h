#pragma once
// The system actions and conditions by group, each with its descriptor and its operation, each
// group in catalogue order: SystemItems lists the app, interaction and settings groups one after
// another.
#include <memory>
#include <vector>

#include "actions/system_services.h"
#include "catalogue/definition.h"

namespace brindlet::SystemItems {

using SharedServices = std::shared_ptr<const SystemServices>;

// openApp, quitApp, frontmostApp, openURL, composePost, openFile, convertImage.
std::vector<ActionDefinition> appActions(SharedServices services);
// notification, alert, askForText, setClipboard, getClipboard, systemInfo, speak, playSound.
std::vector<ActionDefinition> interactionActions(SharedServices services);
// setVolume, music, appearance, sleep, keepAwake.
std::vector<ActionDefinition> settingsActions(SharedServices services);
// showCalendar, createEvent.
std::vector<ActionDefinition> calendarActions(SharedServices services);
// menuItem, pressButton, pressKeys, typeText, moveWindow, readWindow.
std::vector<ActionDefinition> accessibilityActions(SharedServices services);
// The eight conditions, in catalogue order.
std::vector<ConditionDefinition> systemConditions(SharedServices services);

// An action's run operation with the services it uses bound to it.
template <class Operation>
ActionRun bound(SharedServices services, Operation operation) {
  return [services = std::move(services), operation](Params params, ActionContext context) {
    return operation(services, std::move(params), std::move(context));
  };
}

// The "app" setting of the actions and conditions that name an app.
ParamSpec appSetting();
// A choice setting with its default and help.
ParamSpec choiceSetting(std::string key, std::string label, std::vector<Choice> choices, std::string value,
                        std::string help = {});

}  // namespace brindlet::SystemItems
