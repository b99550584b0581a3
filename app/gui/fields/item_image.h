#pragma once
// The picture a card shows, as the card rules chose it (core/fields/item_picture.h): an app's
// artwork or a website's icon. Null while there is none; a website's icon arrives later, and the
// loader's `changed` then asks the card to draw again. Without a loader no website has an icon.
#include <QImage>

#include "core/fields/item_picture.h"
#include "core/fields/site_icons.h"
#include "gui/fields/app_images.h"

namespace brindlet::ItemImage {

QImage of(const ItemPicture::Source& source, AppImages& apps, SiteIcons* sites);

}  // namespace brindlet::ItemImage
