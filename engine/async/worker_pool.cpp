/*
 * Owns the threads for blocking work; stop() precedes join(), which would otherwise drain the
 * queue.
 */
#include "async/worker_pool.h"

namespace brindlet {

WorkerPool::WorkerPool(std::size_t threads) : pool_(threads) {}

WorkerPool::~WorkerPool() {
  pool_.stop();
  pool_.join();
}

asio::thread_pool::executor_type WorkerPool::executor() { return pool_.get_executor(); }

}  // namespace brindlet
