// Connections handed to request threads one at a time and taken back after the request. The
// pool holds only idle connections: nothing in it is state another process would need.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/SqlConnection.h"

namespace vornak::server {

class ConnectionPool {
 public:
  using Factory = std::function<std::unique_ptr<SqlConnection>()>;

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    ~Lease() { pool_.GiveBack(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SqlConnection& operator*() { return *connection_; }
    SqlConnection* operator->() { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<SqlConnection> connection_;
  };

  explicit ConnectionPool(Factory factory) : factory_(std::move(factory)) {}
  Lease Acquire();

 private:
  void GiveBack(std::unique_ptr<SqlConnection> connection);

  Factory factory_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

}  // namespace vornak::server
