#pragma once
// What the catalogue says about one action, trigger or condition type. Descriptors only
// describe; definitions (definition.h) pair them with behaviour. Build them with designated
// initialisers, fields in the order declared.
#include <string>
#include <vector>

#include "catalogue/action_risk.h"
#include "catalogue/output_description.h"
#include "catalogue/param_description.h"

namespace brindlet {

struct ActionDescriptor {
  std::string type{};        // the id written into a step's "type", such as "moveFile"
  std::string name{};        // shown for the action, such as "Set Variable"
  std::string summary{};     // one sentence saying what it does
  std::string icon{};        // a symbol image name
  std::string category{};    // the group it is listed under; a plugin's items carry its name
  std::string namePrefix{};  // the stem of new steps' names, such as "if"
  std::vector<ParamSpec> params{};
  std::vector<OutputSpec> outputs{};  // referenced as {{step name.key}}
  bool hasChildren = false;           // a step of this type holds nested steps
  bool hasElse = false;               // and an Otherwise branch
  bool readOnly = false;              // changes nothing outside the run; a dry run may carry it out
  std::vector<std::string> apps{};    // identifiers of the apps it works with
  // What it means for the person: its row in a macro's review, what it reads and types, the
  // permissions it needs. Every action states it, "none" included.
  ActionRisk risk{};
};

struct TriggerDescriptor {
  std::string type{};
  std::string name{};
  std::string summary{};
  std::string icon{};
  std::vector<ParamSpec> params{};
  std::vector<OutputSpec> outputs{};  // referenced as {{trigger.key}}
  std::string category{};
  std::vector<std::string> apps{};
};

struct ConditionDescriptor {
  std::string type{};
  std::string name{};
  std::string summary{};
  std::string icon{};
  std::vector<ParamSpec> params{};
  std::vector<std::string> apps{};
};

}  // namespace brindlet
