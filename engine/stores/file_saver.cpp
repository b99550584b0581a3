/*
 * Carries out file writes, removals and jobs on one worker thread, fed by a queue. The queue holds
 * the turns, either a job itself or just a path, while what to do with a path sits in a map beside
 * it, so a later request can replace the earlier one without a second turn. One mutex guards the
 * queue, the maps and the counters, and is released while a request runs. One condition variable
 * serves both ways: it wakes the worker for new requests and flush when the counter of finished
 * ones moves.
 */
#include "stores/file_saver.h"

#include <exception>
#include <system_error>

#include "base/brindlet_error.h"
#include "stores/json_file.h"

namespace brindlet {

FileSaver::Writer FileSaver::atomicWriter() {
  return [](const std::filesystem::path& path, std::string_view text) { JsonFile::replace(path, text); };
}

FileSaver::Remover FileSaver::plainRemover() {
  return [](const std::filesystem::path& path) {
    // A missing file is reported through the return value, not the error code, so it passes as
    // success.
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) throw BrindletError::message(error.message());
  };
}

FileSaver::FileSaver(Writer writer, Remover remover)
    : writer_(std::move(writer)), remover_(std::move(remover)), thread_([this] { work(); }) {}

FileSaver::~FileSaver() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The worker leaves its loop only when the queue is empty, so this waits for everything still
  // queued, however long the writes take.
  thread_.join();
}

namespace {

FileSaver::MakeText madeAlready(std::string text) {
  // Moves the text out instead of copying it, so it gives the text only once; the worker calls it
  // a single time.
  return [text = std::move(text)]() mutable { return std::move(text); };
}

}  // namespace

void FileSaver::save(std::filesystem::path path, std::string text, Done done, IfFailed ifFailed) {
  save(std::move(path), madeAlready(std::move(text)), std::move(done), ifFailed);
}

void FileSaver::save(std::filesystem::path path, MakeText makeText, Done done, IfFailed ifFailed) {
  ask(std::move(path), Request{std::move(makeText), std::move(done), ifFailed});
}

void FileSaver::remove(std::filesystem::path path, Done done) {
  // The empty text function is what marks a removal for the worker.
  ask(std::move(path), Request{{}, std::move(done)});
}

void FileSaver::ask(std::filesystem::path path, Request request) {
  {
    std::lock_guard guard(lock_);
    ++asked_;
    failed_.erase(path);  // the later request takes its place
    // A replaced request keeps the earlier one's turn. Saving A, then B, then A again leaves the
    // queue as A, B, with the new text for A.
    auto [waiting, isNew] = waiting_.insert_or_assign(path, std::move(request));
    if (isNew) {
      order_.push_back(std::move(path));
    } else {
      ++done_;  // the earlier request for that file is replaced before it was carried out
    }
  }
  changed_.notify_all();
}

void FileSaver::run(std::function<void()> work, Done done) {
  {
    std::lock_guard guard(lock_);
    ++asked_;
    order_.emplace_back(Job{std::move(work), std::move(done)});
  }
  changed_.notify_all();
}

void FileSaver::retryFailed() {
  {
    std::lock_guard guard(lock_);
    askAgainForFailed();
  }
  changed_.notify_all();
}

void FileSaver::askAgainForFailed() {
  for (auto& [path, failed] : failed_) {
    Request again{madeAlready(std::move(failed.text)), std::move(failed.done), IfFailed::kept};
    // A request already waiting for the path is newer and wins; the failed text is then dropped.
    if (!waiting_.emplace(path, std::move(again)).second) continue;
    ++asked_;
    order_.push_back(path);
  }
  failed_.clear();
}

// Must not be called from a job or a `done`: those run on the worker, which would then wait for a
// count that only it can move on.
void FileSaver::flush() {
  std::unique_lock guard(lock_);
  const std::uint64_t wanted = asked_;
  changed_.wait(guard, [&] { return done_ >= wanted; });
}

std::size_t FileSaver::waiting() const {
  std::lock_guard guard(lock_);
  return order_.size();
}

std::optional<std::string> FileSaver::carryOut(const std::function<void()>& request) {
  try {
    request();
  } catch (const BrindletError& error) {
    return error.description();
  } catch (const std::exception& error) {
    return error.what();
  }
  return std::nullopt;
}

void FileSaver::work() {
  std::unique_lock guard(lock_);
  while (true) {
    changed_.wait(guard, [&] { return stopping_ || !order_.empty(); });
    if (order_.empty()) return;  // stopping, and nothing left to write
    auto next = std::move(order_.front());
    order_.pop_front();
    Done done;
    std::optional<std::string> failure;
    if (Job* job = std::get_if<Job>(&next)) {
      done = std::move(job->done);
      guard.unlock();
      failure = carryOut(job->work);
      if (done) done(failure);
      guard.lock();
    } else {
      const std::filesystem::path& path = std::get<std::filesystem::path>(next);
      auto waiting = waiting_.find(path);
      Request request = std::move(waiting->second);
      // Taken out before the lock is released, so a request for the same path that arrives during
      // the write gets a turn of its own.
      waiting_.erase(waiting);
      done = std::move(request.done);
      // Unlocked for the slow part, and so that `done` may itself ask for saves without locking
      // up.
      guard.unlock();
      std::optional<std::string> text;  // a save's, once made
      failure = carryOut([&] {
        if (request.text) {
          text = request.text();
          writer_(path, *text);
        } else {
          remover_(path);
        }
      });
      if (done) done(failure);
      guard.lock();
      if (text && !failure) {
        askAgainForFailed();  // the disk takes writes again
      } else if (text && request.ifFailed == IfFailed::kept && !waiting_.contains(path)) {
        failed_.insert_or_assign(path, Failed{std::move(*text), std::move(done)});
      }
    }
    // Failures count as well, otherwise flush would wait forever after one. `done` has been called
    // by now.
    ++done_;
    changed_.notify_all();
  }
}

}  // namespace brindlet
