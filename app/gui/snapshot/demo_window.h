#pragma once
// `brindlet demo <folder of app icons> [dark]`: the real main window over eight example macros
// (the morning routine selected, opening two apps and a web-mail site), for pictures of the
// application. The two apps are named, and shown with the pictures the folder holds for them,
// whether or not they are installed. The window takes no mouse input.
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace brindlet {

class AppImages;

}  // namespace brindlet

namespace brindlet::Demo {

// The two apps the morning routine opens: desktop entry id and name.
struct App {
  std::string id;
  std::string name;
};
const std::vector<App>& apps();

// A picture as an app's icon: one whose corner is transparent is shaped already and comes back
// as it is; any other is drawn into a rounded square inside a transparent margin, 256 pixels a
// side.
QImage asAppIcon(const QImage& picture);

// Names the two apps and gives each the picture "<desktop entry id>.png" of the folder as its
// icon; a picture that is missing or can't be read leaves that app with its name alone.
void rememberApps(const std::filesystem::path& folder, AppImages& images);

// The demo's window, shown and in front; `arguments` are those after "demo" (the first is the
// folder of app icons).
std::unique_ptr<QWidget> open(const std::vector<std::string>& arguments);

}  // namespace brindlet::Demo
