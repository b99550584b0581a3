#pragma once
// `brindlet demo <folder of app icons> [dark]`: the real main window over eight example macros
// (the morning routine selected, opening two apps and a web-mail site), for pictures of the
// application. The window takes no mouse input.
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace brindlet::Demo {

// The two apps the morning routine opens: desktop entry id and name.
struct App {
  std::string id;
  std::string name;
};
const std::vector<App>& apps();

// The demo's window, shown and in front; `arguments` are those after "demo" (the first is the
// folder of app icons).
std::unique_ptr<QWidget> open(const std::vector<std::string>& arguments);

}  // namespace brindlet::Demo
