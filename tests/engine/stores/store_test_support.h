#pragma once
// Helpers for the store tests: whole files, fixtures, fixed instants and step logs.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/time.h"
#include "stores/file_saver.h"
#include "model/run_record.h"

namespace brindlet::testing {

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::filesystem::path fixture(const std::string& name) {
  return std::filesystem::path(BRINDLET_FIXTURES) / "stores" / name;
}

// The fixture's text without the line break that ends the file.
inline std::string fixtureText(const std::string& name) {
  std::string text = readText(fixture(name));
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The files of a store under test, written by a saver of the test's own: saved() waits for
// every save asked for so far before it reads.
struct TestFiles {
  std::shared_ptr<FileSaver> saver = std::make_shared<FileSaver>();

  SavedFile operator()(const std::filesystem::path& path) const { return {path, saver}; }
  std::string saved(const std::filesystem::path& path) const {
    saver->flush();
    return readText(path);
  }
  bool exists(const std::filesystem::path& path) const {
    saver->flush();
    return std::filesystem::exists(path);
  }
};

// A writer that records what it is asked to write and holds every write until the test opens
// its gate.
struct SlowWriter {
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> writes;  // file name, text
  std::promise<void> started;
  bool hasStarted = false;
  std::promise<void> opening;
  std::shared_future<void> gate = opening.get_future().share();

  // Lets the held write and every later one through.
  void open() { opening.set_value(); }

  FileSaver::Writer writer() {
    return [this](const std::filesystem::path& path, std::string_view text) {
      {
        std::lock_guard guard(lock);
        if (!hasStarted) started.set_value();
        hasStarted = true;
      }
      gate.wait();
      {
        std::lock_guard guard(lock);
        writes.emplace_back(path.filename().string(), std::string(text));
      }
      FileSaver::atomicWriter()(path, text);
    };
  }
};

// The two macro ids the stores' fixture files are written with.
inline const Uuid fixtureMacro1 = *Uuid::parse("0A1B2C3D-0000-4000-8000-000000000001");
inline const Uuid fixtureMacro2 = *Uuid::parse("0A1B2C3D-0000-4000-8000-000000000002");

inline Timestamp at(std::string_view iso8601) { return *parseIso8601(iso8601); }

inline StepLog stepLog(std::string name, std::string type, RunStatus status, std::string label = {},
                       std::optional<std::string> message = {}) {
  StepLog log;
  log.stepID = Uuid::random();
  log.name = std::move(name);
  log.type = std::move(type);
  log.label = std::move(label);
  log.status = status;
  log.message = std::move(message);
  return log;
}

}  // namespace brindlet::testing
