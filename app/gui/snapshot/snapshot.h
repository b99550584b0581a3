#pragma once
// `brindlet snapshot <scene> … out.png`: draws one screen of the interface off-screen into a PNG,
// for the documentation. The scenes live in their areas' files (editor_scenes, settings_scenes,
// extras_scenes, main_window_scenes), and each joins the one list in snapshot.cpp with a line.
#include <QImage>
#include <QSize>
#include <QWidget>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brindlet::Snapshot {

struct Scene {
  std::string name{};
  // What follows the name in the usage line.
  std::string arguments = "out.png";
  // Which argument (counting the scene's name as 0) is the picture's path.
  std::size_t pathArgument = 1;
  QSize size{};
  // The desktop's font size in points it is drawn at, in the pictures' family; the pictures'
  // pinned body otherwise.
  std::optional<qreal> textPoints{};
  // The size for these arguments, where they change it; `size` otherwise.
  std::function<QSize(const std::vector<std::string>& arguments)> sizeFor{};
  // The view, from the command's arguments.
  std::function<std::unique_ptr<QWidget>(const std::vector<std::string>& arguments)> make{};
};

// Every scene, in the usage line's order.
const std::vector<Scene>& scenes();

// "Usage: snapshot <name> <arguments> | …", one entry per scene.
std::string usage(const std::vector<Scene>& scenes);

// Whether BRINDLET_APPEARANCE (its value, or null when unset) asks for the dark appearance.
bool isDark(const char* appearance);

// The scene's view for these arguments at the scene's size, centred, shown off-screen: over the
// window's colour while the appearance is dark and over nothing otherwise. Nothing when the
// arguments make no view.
std::unique_ptr<QWidget> framed(const Scene& scene, const std::vector<std::string>& arguments);

// The shown frame drawn into a picture at twice its size in points, so it is sharp on dense screens.
QImage picture(QWidget& frame);

// How long a scene settles before it is drawn (tests wait less).
inline constexpr std::chrono::milliseconds defaultSettle{1200};

// Applies the appearance, sets up the scene named by the first argument and, `settle` later on the event loop, draws it
// and writes the picture. Every message goes to standard output; `finish` gets the exit status (0,
// 1, or 64 for bad usage and unknown scenes), at once or from the drawing step. Gives the
// window being drawn, which the caller keeps until then (nothing when finished at once).
std::unique_ptr<QWidget> run(const std::vector<std::string>& arguments, const std::vector<Scene>& scenes,
                             bool dark, std::function<void(int status)> finish,
                             std::chrono::milliseconds settle = defaultSettle);

}  // namespace brindlet::Snapshot
