#include "model/macro.h"

namespace brindlet {

bool operator==(const TriggerConfig& a, const TriggerConfig& b) {
  return a.id == b.id && a.type == b.type && sameParams(a.params, b.params);
}

bool operator==(const ConditionConfig& a, const ConditionConfig& b) {
  return a.id == b.id && a.type == b.type && sameParams(a.params, b.params) && a.negate == b.negate;
}

}  // namespace brindlet
