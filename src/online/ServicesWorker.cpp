/*
 * Passes HTTP requests to a single worker thread through two queues. Submit puts a job on
 * waiting_, Run takes jobs in order, sends each and moves it with its reply to done_, and Deliver
 * runs the answers on the thread that calls it. One mutex guards both queues, the counter and the
 * flags; it is not held during network traffic or while an answer runs.
 */
#include "online/ServicesWorker.h"

#include <httplib.h>

#include <memory>

namespace vornak {

// thread_ is the last member declared, so the mutex, queues and flags exist before Run uses them.
ServicesWorker::ServicesWorker() : thread_([this] { Run(); }) {}

// Jobs still waiting are dropped without an answer, but join waits for a request already under
// way.
ServicesWorker::~ServicesWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

std::optional<std::string> ServicesWorker::NormalAddress(const std::string& address) {
  std::string a = address;
  while (!a.empty() && a.back() == '/') a.pop_back();
  if (a.find("://") == std::string::npos) a = "http://" + a;
  const bool known = a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0;
  const size_t host = a.find("://") + 3;
  if (!known || host >= a.size() || a.find_first_of("/?#@ ", host) != std::string::npos) return std::nullopt;
  return a;
}

void ServicesWorker::Submit(const std::string& address, Request request, Answer answer) {
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(Job{address, std::move(request), std::move(answer), {}});
    ++outstanding_;
  }
  wake_.notify_one();
}

size_t ServicesWorker::Deliver() {
  std::deque<Job> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(done_);
  }
  // The lock is released before each answer, so an answer may call Submit; its own job has already
  // left the count.
  for (Job& job : done) {
    {
      std::lock_guard lock(mutex_);
      --outstanding_;
    }
    if (job.answer) job.answer(job.reply);
  }
  return Outstanding();
}

size_t ServicesWorker::Outstanding() const {
  std::lock_guard lock(mutex_);
  return outstanding_;
}

void ServicesWorker::WaitUntilAnswered() {
  std::unique_lock lock(mutex_);
  answered_.wait(lock, [this] { return waiting_.empty() && !running_; });
}

void ServicesWorker::Run() {
  std::unique_ptr<httplib::Client> client;
  std::string clientAddress;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
      if (stop_) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
      // Set under the same lock as the pop, so WaitUntilAnswered cannot find the queue empty and
      // miss the job in hand.
      running_ = true;
    }
    if (!client || clientAddress != job.address) {
      client = std::make_unique<httplib::Client>(job.address);
      clientAddress = job.address;
      client->set_connection_timeout(kConnectSeconds, 0);
      client->set_read_timeout(kReadSeconds, 0);
      client->set_write_timeout(kReadSeconds, 0);
      client->set_keep_alive(true);
      client->set_tcp_nodelay(true);
      client->enable_server_certificate_verification(true);
    }
    httplib::Headers headers;
    if (!job.request.token.empty()) headers.emplace("Authorization", "Bearer " + job.request.token);
    // dump() would turn a null body into the text "null".
    const std::string body = job.request.body.is_null() ? std::string() : job.request.body.dump();
    const char* path = job.request.path.c_str();
    const std::string& method = job.request.method;
    auto result = method == "GET"    ? client->Get(path, headers)
                  : method == "POST" ? client->Post(path, headers, body, "application/json")
                  : method == "PUT"  ? client->Put(path, headers, body, "application/json")
                                     : client->Delete(path, headers, body, "application/json");
    if (result) {
      job.reply.status = result->status;
      // With exceptions off, a reply that is not JSON becomes a discarded value instead of a throw
      // that would end the program.
      job.reply.body = nlohmann::json::parse(result->body, nullptr, false);
    } else {
      client.reset();  // a fresh connection next time, not one the server may have dropped
    }
    {
      std::lock_guard lock(mutex_);
      done_.push_back(std::move(job));
      running_ = false;
    }
    answered_.notify_all();
  }
}

}  // namespace vornak
