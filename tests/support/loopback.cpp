// SPDX-License-Identifier: MIT
#include "tests/support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace qirvo::test {

// Routes are installed before binding, so the listening thread starts with every handler in place.
// The socket-options callback records the socket it is handed, so that its backlog can be widened
// once bind_to_any_port has picked a free port; a non-positive port means binding failed, and then
// the backlog is left alone.
HttpServer::HttpServer(const std::function<void(httplib::Server&)>& routes) {
  routes(server_);
  int listening = -1;
  server_.set_socket_options([&listening](socket_t sock) {
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = sock;
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  // cpp-httplib's backlog of 5 drops a burst of connections, which the client's kernel then
  // retries a second later: a longer queue keeps the tests' timing the server's own.
  if (port_ > 0) ::listen(listening, SOMAXCONN);
  // listen_after_bind blocks in its own thread. The constructor then polls is_running every
  // millisecond, so a test's first request never reaches a server that is not yet accepting.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpServer::~HttpServer() {
  // stop makes listen_after_bind return, which is what lets the join finish.
  server_.stop();
  thread_.join();
}

// Port 0 in addr lets the kernel choose a free loopback port; getsockname reads that choice back
// into addr for port_.
RawServer::RawServer(Reply reply) : reply_(std::move(reply)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len);
  ::listen(listenFd_, 16);
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // The 20 ms poll timeout is what lets the acceptor notice stopping_ when no client connects.
  // Each accepted connection gets its own thread, appended under the same mutex that guards
  // stopping_.
  acceptor_ = std::thread([this] {
    for (;;) {
      pollfd p{listenFd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        continue;
      }
      const int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  });
}

RawServer::~RawServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  acceptor_.join();
  for (auto& t : connections_) t.join();
  ::close(listenFd_);
}

// Reads until the blank line that ends the headers, waiting at most 2 s for each piece; on a
// timeout or a closed peer it keeps whatever arrived, possibly nothing. The request is recorded
// before reply_ runs, so Requests() already shows it while the reply is being sent.
void RawServer::Serve(int fd) {
  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) break;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  reply_(fd, request);
  ::close(fd);
}

std::vector<std::string> RawServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RawServer::Send(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may write only part of the bytes, so the loop sends the rest. MSG_NOSIGNAL turns a peer
    // that has closed into an error return rather than a SIGPIPE, and an error ends the loop
    // quietly.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// For example, body "hi", status "200 OK" and empty extraHeaders give "HTTP/1.0 200
// OK\r\nContent-Type: text/html\r\nContent-Length: 2\r\n\r\nhi". extraHeaders goes in just before
// the blank line, so each of its headers must end with its own CR LF.
std::string HttpResponse(std::string_view body, std::string_view status,
                         std::string_view extraHeaders) {
  std::string r = "HTTP/1.0 ";
  r.append(status).append("\r\nContent-Type: text/html\r\nContent-Length: ");
  r.append(std::to_string(body.size())).append("\r\n").append(extraHeaders).append("\r\n");
  r.append(body);
  return r;
}

}  // namespace qirvo::test
