// The developer commands' entry points: what they draw needs Qt, which the executable never
// links, so it reaches them here.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "developer_entry.h"
#include "gui/kit/scroll_area_accessible.h"
#include "gui/kit/wheel_needs_focus.h"
#include "gui/mark/mark.h"
#include "gui/snapshot/demo_window.h"
#include "gui/snapshot/snapshot.h"
#include "gui/theme/fonts.h"

extern "C" __attribute__((visibility("default"))) bool brindletWriteIconSet(const char* folder, char* message,
                                                                          std::size_t capacity) {
  try {
    brindlet::Mark::writeIconSet(std::filesystem::absolute(folder));
    return true;
  } catch (const std::exception& error) {
    std::snprintf(message, capacity, "%s", error.what());
    return false;
  }
}

// Drawn on Qt's offscreen platform: no display needed, and nothing shows on one. The command's
// messages are its own: Qt's remarks on the environment are left out.
extern "C" __attribute__((visibility("default"))) int brindletSnapshot(const char* const* arguments, int count) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Two pixels per point, also for the symbols the views draw into their own pixmaps.
  setenv("QT_SCALE_FACTOR", "2", 1);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  int argc = 1;
  char name[] = "brindlet";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  brindlet::Theme::pinPictureFont();
  std::optional<int> ended;
  const auto window = brindlet::Snapshot::run(std::vector<std::string>(arguments, arguments + count), brindlet::Snapshot::scenes(),
                          brindlet::Snapshot::isDark(std::getenv("BRINDLET_APPEARANCE")), [&ended](int status) {
                            ended = status;
                            QCoreApplication::exit(status);
                          });
  return ended ? *ended : QApplication::exec();
}

// On the person's display: the window stays until the application is quit.
extern "C" __attribute__((visibility("default"))) int brindletDemo(const char* const* arguments, int count) {
  int argc = 1;
  char name[] = "brindlet";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  brindlet::Kit::wheelNeedsFocus(application);
  brindlet::Kit::describeScrollAreas();
  const auto window = brindlet::Demo::open(std::vector<std::string>(arguments, arguments + count));
  std::printf("window %llu\n", static_cast<unsigned long long>(window->winId()));
  std::fflush(stdout);
  return QApplication::exec();
}
