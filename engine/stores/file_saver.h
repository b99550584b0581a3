#pragma once
// Writes and removes store files away from the strands and the main thread of the objects that
// own them. Saves, removals and jobs are carried out one at a time, in the order they were asked
// for, on a thread of the saver's own; a save or removal of a file that is still waiting is
// replaced by the later one, so a file always ends as the latest request asked. The default writer replaces each file
// atomically: a crash leaves the old file or the new one, never a mixture.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "stores/unreadable_file.h"

namespace brindlet {

class FileSaver {
 public:
  // Replaces one file whole; runs on the saver's thread. A thrown error drops that save and
  // leaves the file as it was.
  using Writer = std::function<void(const std::filesystem::path& path, std::string_view text)>;

  // Removes one file; no file is no error; runs on the saver's thread. Throws BrindletError.
  using Remover = std::function<void(const std::filesystem::path& path)>;
  // Makes a save's text on the saver's thread, when its turn comes. A thrown error drops that
  // save and leaves the file as it was.
  using MakeText = std::function<std::string()>;
  // Hears, on the saver's thread, how one request ended: nothing when it was carried out, else
  // why it failed. A request replaced while it waited is never carried out and never heard of.
  using Done = std::function<void(const std::optional<std::string>& failure)>;

  // What becomes of a save whose writer fails.
  enum class IfFailed {
    dropped,  // the file stays as it was; the owner sees to it, told by its `done`
    kept,     // the text is kept and written again, as said above; each try is told to `done`
  };

  // Replaces the file atomically (JsonFile::replace).
  static Writer atomicWriter();
  static Remover plainRemover();

  explicit FileSaver(Writer writer = atomicWriter(), Remover remover = plainRemover());
  // Writes every save still waiting, then stops; the failed ones kept are not tried again.
  ~FileSaver();
  FileSaver(const FileSaver&) = delete;
  FileSaver& operator=(const FileSaver&) = delete;

  // Asks for the file to be replaced with the text and returns at once.
  void save(std::filesystem::path path, std::string text, Done done = {}, IfFailed ifFailed = IfFailed::dropped);
  // The same with a text made on the saver's thread, for an owner whose writing is costly: it is
  // never made when a later request for the file replaces this one. A text that can't be made is
  // never kept.
  void save(std::filesystem::path path, MakeText makeText, Done done = {}, IfFailed ifFailed = IfFailed::dropped);
  // Asks for the file to be removed, after everything asked for before, and returns at once.
  void remove(std::filesystem::path path, Done done = {});
  // Asks for `work` to run after everything asked for before, for a change that reads the
  // files it replaces (a folder of versions); a job is never replaced. A thrown error is its
  // failure.
  void run(std::function<void()> work, Done done = {});
  // Asks again, after everything asked for before, for the kept saves that failed.
  void retryFailed();
  // Returns once every request made before the call has been carried out (or failed).
  void flush();
  // How many saves, removals and jobs wait their turn; the one being carried out is not counted.
  std::size_t waiting() const;

 private:
  struct Request {
    MakeText text;  // none: remove the file
    Done done;
    IfFailed ifFailed = IfFailed::dropped;
  };
  // A kept save that failed, waiting to be tried again.
  struct Failed {
    std::string text;
    Done done;
  };
  struct Job {
    std::function<void()> work;
    Done done;
  };
  void ask(std::filesystem::path path, Request request);
  // Puts the failed saves back in the queue; called with the lock held.
  void askAgainForFailed();
  void work();
  // Carries out one request and gives why it failed, if it did.
  static std::optional<std::string> carryOut(const std::function<void()>& request);

  const Writer writer_;
  const Remover remover_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::variant<std::filesystem::path, Job>> order_;  // files and jobs waiting, oldest first
  std::map<std::filesystem::path, Request> waiting_;  // what is asked of each waiting file
  std::map<std::filesystem::path, Failed> failed_;    // never a file that waits
  std::uint64_t asked_ = 0;                           // saves asked for so far
  std::uint64_t done_ = 0;                            // saves carried out or replaced so far
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

// A store's file and the saver that writes it.
struct SavedFile {
  std::filesystem::path path;
  std::shared_ptr<FileSaver> saver = {};  // none: the file is only read, never written
  FileSaver::Done done = {};  // hears how each save ended; may be empty
  // Hears that the store found the file unusable and set it aside (JsonFile::load); may be empty.
  UnreadableFile::Tell unreadable = {};

  // A store's file holds all it keeps, so a failed save is kept (FileSaver::IfFailed::kept).
  void save(std::string text) const { saver->save(path, std::move(text), done, FileSaver::IfFailed::kept); }
  void save(FileSaver::MakeText makeText) const {
    saver->save(path, std::move(makeText), done, FileSaver::IfFailed::kept);
  }
};

}  // namespace brindlet
