#pragma once
// The views' services of a preview (snapshots, their tests, benchmarks): the apps of the
// catalogue handed in, with their pictures; no website is asked, no file chosen, no sound played,
// no place or device found and no feedback sent.
#include "core/fields/app_catalog.h"
#include "gui/fields/app_images.h"
#include "gui/fields/view_services.h"

namespace brindlet {

class PreviewServices {
 public:
  explicit PreviewServices(AppCatalog apps);
  PreviewServices(const PreviewServices&) = delete;
  PreviewServices& operator=(const PreviewServices&) = delete;

  // This computer's installed and running apps, as the application lists them.
  static AppCatalog thisComputersApps();

  // Valid while this object lives.
  const ViewServices& services() const { return services_; }
  AppImages& images() { return images_; }

 private:
  AppCatalog catalog_;
  AppImages images_;
  ViewServices services_;
};

}  // namespace brindlet
