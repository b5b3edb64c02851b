/*
 * Reuses the connection returned last or opens a new one; the lease's destructor brings it back.
 */
#include "server/ConnectionPool.h"

namespace vornak::server {

ConnectionPool::Lease ConnectionPool::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  // Called with the mutex released, so a slow connect holds up no other thread.
  return Lease(*this, factory_());
}

void ConnectionPool::GiveBack(std::unique_ptr<SqlConnection> connection) {
  if (!connection) return;
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

}  // namespace vornak::server
