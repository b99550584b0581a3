#pragma once
// Writes store files away from the strands of the services that own them. Saves are carried
// out one at a time, in the order they were asked for, on a thread of the saver's own; a save
// of a file that is still waiting is replaced by the later one, so a file always ends with the
// latest snapshot asked for. The default writer replaces each file atomically: a crash leaves
// the old file or the new one, never a mixture.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace brindlet {

class FileSaver {
 public:
  // Replaces one file whole; runs on the saver's thread. A thrown error drops that save and
  // leaves the file as it was.
  using Writer = std::function<void(const std::filesystem::path& path, std::string_view text)>;

  // Replaces the file atomically (JsonFile::replace).
  static Writer atomicWriter();

  explicit FileSaver(Writer writer = atomicWriter());
  // Writes every save still waiting, then stops.
  ~FileSaver();
  FileSaver(const FileSaver&) = delete;
  FileSaver& operator=(const FileSaver&) = delete;

  // Asks for the file to be replaced with the text and returns at once.
  void save(std::filesystem::path path, std::string text);
  // Returns once every save asked for before the call has been carried out (written or failed).
  void flush();

 private:
  void work();

  const Writer writer_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::filesystem::path> order_;           // files waiting, oldest first
  std::map<std::filesystem::path, std::string> texts_;  // what each waiting file gets
  std::uint64_t asked_ = 0;                           // saves asked for so far
  std::uint64_t done_ = 0;                            // saves carried out or replaced so far
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

// A store's file and the saver that writes it.
struct SavedFile {
  std::filesystem::path path;
  std::shared_ptr<FileSaver> saver;

  void save(std::string text) const { saver->save(path, std::move(text)); }
};

}  // namespace brindlet
