// Recognising the app of a window from its class and its process, against a folder of entries.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "apps/window_apps.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// A program started with these arguments, stopped at the end of the test.
class Child {
 public:
  explicit Child(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      execv(argv[0], argv.data());
      _exit(127);
    }
    // Until the program has replaced the copy of this one.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    std::error_code error;
    for (int i = 0; i < 200 && fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", error) == self; ++i) {
      usleep(10'000);
    }
  }
  ~Child() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  int pid() const { return pid_; }

 private:
  pid_t pid_;
};

class WindowAppsTest : public ::testing::Test {
 protected:
  void entry(const fs::path& folder, const std::string& id, const std::string& keys) {
    fs::create_directories(folder);
    std::ofstream(folder / (id + ".desktop")) << "[Desktop Entry]\nType=Application\n" << keys;
  }
  std::string idOf(const WindowApps::Window& window) {
    const std::optional<HostApp::App> app = WindowApps::appOf(window, {first, second});
    return app ? app->desktopID : "(none)";
  }

  testing::TempDir dir;
  fs::path first = dir / "first";
  fs::path second = dir / "second";
};

TEST_F(WindowAppsTest, ByStartupClassThenIdThenExecProgram) {
  const fs::path script = dir / "gtkapp.py";
  std::ofstream(script) << "sleep 30\n";
  // A terminal whose settings dialog has an entry running the same program.
  const fs::path terminal = dir / "xfce4-terminal";
  fs::copy_file("/bin/sleep", terminal);
  fs::permissions(terminal, fs::perms::owner_all);
  entry(first, "xfce4-terminal", "Name=Xfce Terminal\nExec=" + terminal.string() + "\n");
  entry(first, "xfce4-terminal-settings", "Name=Xfce Terminal Settings\nExec=" + terminal.string() + " --preferences\n");
  entry(first, "debian-xterm", "Name=XTerm\nExec=xterm\nStartupWMClass=XTerm\n");
  entry(first, "debian-uxterm", "Name=UXTerm\nExec=uxterm\nStartupWMClass=UXTerm\n");
  entry(first, "napper", "Name=Napper\nExec=env LANG=C sleep 60\n");
  entry(first, "shell", "Name=Shell\nExec=sh\n");
  entry(first, "gtkapp", "Name=Gtk App\nExec=\"" + script.string() + "\" %U\n");
  entry(first, "org.example.Gadget", "Name=Gadget\nExec=gadget-bin\n");
  // Hidden in the first folder: the second folder's entry of that id doesn't count.
  entry(first, "ghost", "Name=Ghost\nHidden=true\n");
  entry(second, "ghost", "Name=Ghost\nExec=ghost\nStartupWMClass=Ghost\n");
  const Child sleeper({"/bin/sleep", "30"});
  const Child interpreter({"/bin/sh", script.string()});
  const Child terminalProcess({terminal.string(), "30"});

  struct Case {
    WindowApps::Window window;
    std::string id;
  };
  const std::vector<Case> cases = {
      {{0, "xterm", "XTerm"}, "debian-xterm"},
      {{0, "uxterm", "UXTerm"}, "debian-uxterm"},
      {{sleeper.pid(), "sleep", "Sleep"}, "napper"},
      // A script's interpreter is not its program: sh runs gtkapp.py here.
      {{interpreter.pid(), "gtkapp.py", "Gtkapp.py"}, "gtkapp"},
      {{0, "gadget", "Gadget"}, "org.example.Gadget"},
      {{terminalProcess.pid(), "xfce4-terminal", "Xfce4-terminal"}, "xfce4-terminal"},
      {{0, "ghost", "Ghost"}, "(none)"},
      {{0, "", ""}, "(none)"},
      {{getpid(), "unknown", "Unknown"}, "(none)"},
  };
  for (const Case& c : cases) EXPECT_EQ(idOf(c.window), c.id) << c.window.appClass;
}

}  // namespace
}  // namespace brindlet
