/*
 * Wires the views' services to an app catalogue this object owns: names and pictures come from it,
 * while lookups for places and devices answer at once with nothing.
 */
#include "gui/snapshot/preview_services.h"

#include <utility>

#include "core/extras/feedback.h"
#include "gui/fields/item_image.h"
#include "root/linux_system_services.h"

namespace brindlet {

// images_ is built from *catalog_, so catalog_ must stay declared before it.
PreviewServices::PreviewServices(std::unique_ptr<AppCatalog> apps) : catalog_(std::move(apps)), images_(*catalog_) {
  // The picture callback keeps this pointer into the object, so a copy of the services must not be
  // used after the object is gone.
  AppImages* images = &images_;
  services_ = ViewServices{
      .apps = images,
      .picture = [images](const ItemPicture::Source& source) { return ItemImage::of(source, *images, nullptr); },
      .sites = nullptr,
      .files = nullptr,
      .playSound = [](const std::string&) {},
      .findLocation = [](std::function<void(std::optional<std::string>)> answer) { answer(std::nullopt); },
      .deviceNames = [](DeviceKind, std::function<void(std::vector<std::string>)> answer) { answer({}); },
      .sendFeedback = {},
      .feedbackURL = {},
      .supportEmail = {},
      .systemDescription = Feedback::systemDescription()};
}

std::unique_ptr<AppCatalog> PreviewServices::thisComputersApps() {
  Composition::AppPorts ports = Composition::linuxAppPorts();
  return std::make_unique<AppCatalog>(std::move(ports.installed), std::move(ports.running));
}

}  // namespace brindlet
