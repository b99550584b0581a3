#pragma once
// The views' services of a preview (snapshots, their tests, benchmarks): the apps of the
// catalogue handed in (one without a saver, whose lists are there as soon as it is made), with
// their pictures; no website is asked, no file chosen, no sound played, no place or device found
// and no feedback sent.
#include <memory>

#include "core/fields/app_catalog.h"
#include "gui/fields/app_images.h"
#include "gui/fields/view_services.h"

namespace brindlet {

class PreviewServices {
 public:
  explicit PreviewServices(std::unique_ptr<AppCatalog> apps);
  PreviewServices(const PreviewServices&) = delete;
  PreviewServices& operator=(const PreviewServices&) = delete;

  // This computer's installed and running apps, as the application lists them, read at once.
  static std::unique_ptr<AppCatalog> thisComputersApps();

  // Valid while this object lives.
  const ViewServices& services() const { return services_; }
  AppImages& images() { return images_; }

 private:
  std::unique_ptr<AppCatalog> catalog_;
  AppImages images_;
  ViewServices services_;
};

}  // namespace brindlet
