#pragma once
// What the views need of the world outside the application object, made once for all the
// windows: the apps by their desktop entries with their pictures, websites' icons, a file or
// folder to choose, a sound's preview, where the computer is, the devices present, and where a
// note of feedback goes. The application makes the real set; previews, tests and benchmarks make
// one with fakes (gui/snapshot/preview_services.h). Every member is optional: a view whose
// service is missing offers nothing for it. What the members point to outlives every view made
// with them.
#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/param_kind.h"
#include "core/extras/feedback.h"
#include "core/fields/item_picture.h"
#include "core/fields/site_icons.h"
#include "core/fields/summary.h"
#include "core/file_chooser.h"
#include "gui/fields/app_images.h"

namespace brindlet {

struct ViewServices {
  // The installed and running apps: their names (cards, the review, the guide), icons and
  // artwork. None: apps are named by their ids and drawn as symbols.
  AppImages* apps = nullptr;
  // The picture the card rules chose (an app's artwork, a website's icon); null for none yet.
  std::function<QImage(const ItemPicture::Source&)> picture{};
  // The websites' icons `picture` hands out: the cards draw again when one arrives. None: no
  // picture arrives later.
  SiteIcons* sites = nullptr;
  // Asks for a file or a folder; nothing is asked without one.
  FileChooser* files = nullptr;
  // Plays a sound choice once as a preview; returns at once (the sound plays elsewhere).
  std::function<void(const std::string& sound)> playSound{};
  // One lookup of where the computer is: "52.37000, 4.89000", or nothing. The answer comes
  // later, on the main thread.
  std::function<void(std::function<void(std::optional<std::string>)>)> findLocation{};
  // The names of the devices of a kind present now. The answer comes later, on the main thread.
  std::function<void(DeviceKind, std::function<void(std::vector<std::string>)>)> deviceNames{};
  // Send Feedback: posts a note to the address, the outcome coming later on the main thread; the
  // address the build names (the "FeedbackURL" setting goes first) and the one offered instead.
  std::function<void(FeedbackDraft, std::string endpoint, std::function<void(FeedbackResult)> done)> sendFeedback{};
  std::string feedbackURL{};
  std::string supportEmail{};
  // "Debian GNU/Linux 12 (x86_64)": read once when the services are made.
  std::string systemDescription{};

  // An app's display name for its desktop-file id: the id itself while no apps are handed in.
  Summary::AppName appName() const;
};

}  // namespace brindlet
