#pragma once
// The pictures of apps by desktop entry id: the icon the entry names, from the icon theme or its
// file, and the "artwork", the icon enlarged so that its transparent border is cut away, as the
// cards show it. Both follow the catalogue's last lists: each is made once for the icon the app
// names there, and again when that changes.
#include <QIcon>
#include <QImage>

#include <map>
#include <string>
#include <string_view>

#include "core/fields/app_catalog.h"

namespace brindlet {

class AppImages {
 public:
  explicit AppImages(AppCatalog& catalog) : catalog_(catalog) {}

  AppCatalog& catalog() { return catalog_; }
  // Null when no app has that id.
  QIcon icon(std::string_view id);
  // 256 by 256 pixels whatever the icon's size, the same image on every call; null when no app
  // has that id.
  QImage artwork(std::string_view id);
  // Shows that icon for the app from now on; its artwork needs the catalogue to know the app.
  void remember(const std::string& id, const QIcon& icon);

  static constexpr int artworkSide = 256;

 private:
  struct Artwork {
    std::string iconName;  // what the catalogue named when it was drawn
    QImage image;
  };

  AppCatalog& catalog_;
  std::map<std::string, QIcon, std::less<>> remembered_;  // by app id
  std::map<std::string, QIcon, std::less<>> icons_;       // by the icon's name in the catalogue
  std::map<std::string, Artwork, std::less<>> artworks_;  // by app id
};

}  // namespace brindlet
