#pragma once
// The views the macro editor hosts but other parts of the application draw: the settings form
// of a trigger, condition or step, the permission banner, the first-run tip, and how a snooze's
// end and an app are named. The host hands them in; any left empty shows nothing (a plain
// empty placeholder), so the editor stands on its own in tests and pictures.
#include <QImage>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/time.h"
#include "catalogue/choice.h"
#include "catalogue/param_description.h"
#include "core/binding.h"
#include "core/fields/item_picture.h"
#include "core/fields/site_icons.h"
#include "core/fields/summary.h"
#include "logic/scope.h"
#include "model/macro.h"

namespace brindlet {

// What a settings form is made from, and refreshed with after every change of the macro.
struct ParamFormRequest {
  std::vector<ParamSpec> specs;
  Binding<Value::Dict> params;
  std::vector<VariableOption> variables;
  std::map<std::string, std::vector<Choice>> known;
};

// A hosted view and how it is brought up to date (it compares before it changes anything).
template <class Input>
struct Hosted {
  QWidget* widget = nullptr;
  std::function<void(const Input&)> refresh{};
};

struct EditorSeams {
  std::function<Hosted<ParamFormRequest>(const ParamFormRequest&, QWidget* parent)> paramForm{};
  // Shows nothing while no permission the macro needs is missing.
  std::function<Hosted<Macro>(const Macro&, QWidget* parent)> permissionBanner{};
  // Shows itself only while the person hasn't dismissed it.
  std::function<QWidget*(QWidget* parent)> editorTip{};
  // "tomorrow at 08:00": the end of a snooze as the sidebar says it.
  std::function<std::string(Timestamp until, Timestamp now)> describeSnooze{};
  // An app's display name for its desktop-file id.
  Summary::AppName appName{};
  // The installed apps, for the cards' pictures and the apps they name; none: only symbols.
  AppCatalog* apps = nullptr;
  // The picture the card rules chose (an app's artwork, a website's icon); null for none yet.
  std::function<QImage(const ItemPicture::Source&)> picture{};
  // The websites' icons `picture` hands out: the cards draw again when one arrives. None: no
  // picture arrives later.
  SiteIcons* sites = nullptr;
};

}  // namespace brindlet
