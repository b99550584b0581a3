#include "stores/file_saver.h"

#include <exception>

#include "stores/json_file.h"

namespace brindlet {

FileSaver::Writer FileSaver::atomicWriter() {
  return [](const std::filesystem::path& path, std::string_view text) { JsonFile::replace(path, text); };
}

FileSaver::FileSaver(Writer writer) : writer_(std::move(writer)), thread_([this] { work(); }) {}

FileSaver::~FileSaver() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void FileSaver::save(std::filesystem::path path, std::string text) {
  {
    std::lock_guard guard(lock_);
    ++asked_;
    auto [waiting, isNew] = texts_.insert_or_assign(path, std::move(text));
    if (isNew) {
      order_.push_back(std::move(path));
    } else {
      ++done_;  // the earlier snapshot of that file is replaced before it was written
    }
  }
  changed_.notify_all();
}

void FileSaver::flush() {
  std::unique_lock guard(lock_);
  const std::uint64_t wanted = asked_;
  changed_.wait(guard, [&] { return done_ >= wanted; });
}

void FileSaver::work() {
  std::unique_lock guard(lock_);
  while (true) {
    changed_.wait(guard, [&] { return stopping_ || !order_.empty(); });
    if (order_.empty()) return;  // stopping, and nothing left to write
    std::filesystem::path path = std::move(order_.front());
    order_.pop_front();
    auto waiting = texts_.find(path);
    std::string text = std::move(waiting->second);
    texts_.erase(waiting);
    guard.unlock();
    try {
      writer_(path, text);
    } catch (const std::exception&) {
      // The store keeps its values in memory; its next save writes them all.
    }
    guard.lock();
    ++done_;
    changed_.notify_all();
  }
}

}  // namespace brindlet
