/*
 * Gives the views a function that turns an app id into a display name.
 */
#include "gui/fields/view_services.h"

namespace brindlet {

Summary::AppName ViewServices::appName() const {
  // The function captures this pointer rather than the struct, so it can outlive the struct.
  AppImages* known = apps;
  return [known](std::string_view id) { return known != nullptr ? known->catalog().name(id) : std::string(id); };
}

}  // namespace brindlet
