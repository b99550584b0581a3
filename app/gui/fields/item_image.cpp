/*
 * Turns an item's picture source into an image, by app id or site; without a source or a site icon
 * store it is null.
 */
#include "gui/fields/item_image.h"

namespace brindlet::ItemImage {

QImage of(const ItemPicture::Source& source, AppImages& apps, SiteIcons* sites) {
  switch (source.kind) {
    case ItemPicture::Source::Kind::appArtwork: return apps.artwork(source.text);
    case ItemPicture::Source::Kind::siteIcon: return sites != nullptr ? sites->icon(source.text) : QImage();
    case ItemPicture::Source::Kind::none: break;
  }
  return {};
}

}  // namespace brindlet::ItemImage
