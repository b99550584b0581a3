#pragma once
// A person's folders in a temporary directory, and the built executable run inside them: HOME
// and the XDG folders point into the sandbox, so a command never sees the real user's files.
#include <asio/io_context.hpp>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/run_brindlet.h"
#include "model/macro.h"
#include "process/process_runner.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet::testing {

class Sandbox {
 public:
  std::filesystem::path home() const { return dir_ / "home"; }
  std::filesystem::path dataHome() const { return dir_ / "data"; }
  std::filesystem::path configHome() const { return dir_ / "config"; }
  std::filesystem::path dataDirs() const { return dir_ / "system"; }
  std::filesystem::path support() const { return dataHome() / "Brindlet"; }
  std::filesystem::path macros() const { return support() / "Macros"; }
  std::filesystem::path proposals() const { return support() / "Proposals"; }

  // The variables a command runs with.
  std::vector<std::string> environment() const {
    return {"HOME=" + home().string(), "XDG_DATA_HOME=" + dataHome().string(),
            "XDG_CONFIG_HOME=" + configHome().string(), "XDG_DATA_DIRS=" + dataDirs().string(),
            "LANG=en_US.UTF-8", "TZ=UTC"};
  }

  void write(const std::filesystem::path& file, const std::string& contents) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
  }
  void save(const Macro& macro) const { write(macros() / (macro.id.string() + ".json"), macro.toJson()); }
  // Sets one user default (the whole defaults file is this one key).
  void setDefault(const std::string& key, const std::string& json) const {
    write(configHome() / "Brindlet" / "defaults.json", "{\"" + key + "\": " + json + "}");
  }

  // `more` adds variables ("NAME=value") to the sandbox's own.
  ProcessResult run(std::vector<std::string> arguments, std::optional<std::string> input = std::nullopt,
                    std::vector<std::string> more = {}) const {
    std::vector<std::string> command = {"-i"};
    for (std::string& variable : environment()) command.push_back(std::move(variable));
    for (std::string& variable : more) command.push_back(std::move(variable));
    command.push_back(BRINDLET_BINARY_DIR "/app/brindlet");
    command.insert(command.end(), arguments.begin(), arguments.end());
    asio::io_context context;
    return runCoroutine(context, ProcessRunner().run("/usr/bin/env", std::move(command),
                                                    std::move(input), 60, std::nullopt, {}));
  }

 private:
  TempDir dir_;
};

}  // namespace brindlet::testing
