// The mark's files: the icon set, the desktop's icon theme and the symbolic SVGs.
#include "gui/mark/mark.h"

#include <cmath>
#include <string>
#include <system_error>

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::Mark {

namespace {

// A number in SVG path data: locale-free, at most three decimals.
std::string svgNumber(double value) { return text::formatNumber(std::round(value * 1000) / 1000); }

// The path as SVG path data.
std::string svgPathData(const QPainterPath& path) {
  // Each element adds a letter, if it has one, and then its point with a trailing space: a move to
  // (1.5, 2.5) and a line to (3.5, 4.5) give "M1.5 2.5 L3.5 4.5".
  std::string data;
  const auto point = [&data](const QPainterPath::Element& element) {
    data += svgNumber(element.x) + ' ' + svgNumber(element.y) + ' ';
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element element = path.elementAt(i);
    switch (element.type) {
      case QPainterPath::MoveToElement: data += 'M'; break;
      case QPainterPath::LineToElement: data += 'L'; break;
      case QPainterPath::CurveToElement: data += 'C'; break;
      // Qt stores a cubic curve as one CurveToElement and two data elements. Only the first writes
      // a letter, so the three points follow a single C, as SVG wants them: two control points,
      // then the end.
      case QPainterPath::CurveToDataElement: break;
    }
    point(element);
  }
  // Drops the last space. An empty path has none, and pop_back() on an empty string is undefined.
  if (!data.empty()) data.pop_back();
  return data;
}

std::string iconFileName(int size, int scale) {
  const std::string side = std::to_string(size);
  return "icon_" + side + "x" + side + (scale == 2 ? "@2x" : "") + ".png";
}

void makeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // A folder that already exists is no error here, so the icons can be written again over an
  // earlier set.
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw BrindletError::message("the folder \u201C" + folder.string() + "\u201D couldn't be made (" +
                                 error.message() + ").");
  }
}

void saveIcon(const std::filesystem::path& folder, const std::string& name, const std::optional<QByteArray>& data) {
  // An empty optional means the picture couldn't be drawn or encoded; it is turned into an error
  // before any file is touched.
  if (!data) throw BrindletError::message("an unknown error occurred while writing the file.");
  try {
    // The length is passed along because PNG data contains zero bytes, at which a plain C string
    // would end.
    AtomicFile::write(folder / name, std::string_view(data->constData(), static_cast<std::size_t>(data->size())));
  } catch (const BrindletError& failure) {
    throw BrindletError::message("\u201C" + name + "\u201D couldn't be saved in \u201C" + folder.string() + "\u201D (" +
                                 failure.what() + ").");
  }
}

}  // namespace

std::string symbolicIconName(bool paused, bool waiting) {
  // The parts come in a fixed order: paused and waiting together end in
  // "-paused-waiting-symbolic". Whoever looks an icon up by name must build it the same way.
  return std::string(AppInfo::bundleID) + (paused ? "-paused" : "") + (waiting ? "-waiting" : "") + "-symbolic";
}

QByteArray symbolicIconSVG(bool paused, bool waiting) {
  // The shape is designed on an 18-unit square, hence the viewBox below; the 16-pixel width and
  // height scale it by 16/18. Its fill rule is copied into the SVG, since that rule decides which
  // enclosed areas stay open.
  const QPainterPath shape = menuBarShape(paused, waiting);
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 18 18\">\n"
      "  <style id=\"current-color-scheme\" type=\"text/css\">.ColorScheme-Text { color: #2e3436; }</style>\n"
      "  <path class=\"ColorScheme-Text\" fill=\"currentColor\" fill-rule=\"" +
      std::string(shape.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero") + "\" d=\"" + svgPathData(shape) +
      "\"/>\n</svg>\n";
  return QByteArray::fromStdString(svg);
}

void writeIconSet(const std::filesystem::path& folder) {
  makeFolder(folder);
  for (const int size : {16, 32, 128, 256, 512}) {
    // Five sizes at two scales make ten files. Some share a pixel size, such as 16 at scale 2 and
    // 32 at scale 1, but each needs its own name. The first failure throws, and the files written
    // before it stay.
    for (const int scale : {1, 2}) saveIcon(folder, iconFileName(size, scale), appIconPNG(size * scale));
  }
}

void writeDesktopIcons(const std::filesystem::path& iconsFolder) {
  const std::filesystem::path theme = iconsFolder / "hicolor";
  const std::string app(AppInfo::bundleID);
  const std::string document(documentIconName);
  for (const int pixels : desktopIconSizes) {
    const std::string side = std::to_string(pixels);
    // The icon theme sorts by size and then by kind: 48 pixels would go to hicolor/48x48/apps and
    // hicolor/48x48/mimetypes.
    const std::filesystem::path folder = theme / (side + "x" + side);
    makeFolder(folder / "apps");
    saveIcon(folder / "apps", app + ".png", appIconPNG(pixels));
    makeFolder(folder / "mimetypes");
    saveIcon(folder / "mimetypes", document + ".png", documentIconPNG(pixels));
  }
  makeFolder(theme / "scalable" / "apps");
  saveIcon(theme / "scalable" / "apps", app + ".svg", appIconSVG());
  makeFolder(theme / "scalable" / "mimetypes");
  saveIcon(theme / "scalable" / "mimetypes", document + ".svg", documentIconSVG());
  makeFolder(theme / "symbolic" / "apps");
  for (const bool paused : {false, true}) {
    for (const bool waiting : {false, true}) {
      // Name and drawing get the same two flags, so each of the four states has a file that
      // matches its name.
      saveIcon(theme / "symbolic" / "apps", symbolicIconName(paused, waiting) + ".svg", symbolicIconSVG(paused, waiting));
    }
  }
}

}  // namespace brindlet::Mark
