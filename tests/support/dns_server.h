// SPDX-License-Identifier: MIT
// Real DNS servers on 127.0.0.1 for tests: dnsmasq answering from a table of its own
// options, and a silent one that takes questions and never answers.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace qirvo::test {

// A UDP socket bound to a free port of 127.0.0.1; the port, or 0.
inline int BindUdp(int& fd) {
  fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
    return 0;
  return ntohs(a.sin_port);
}

class SilentDnsServer {
 public:
  SilentDnsServer() { port_ = BindUdp(fd_); }
  ~SilentDnsServer() { ::close(fd_); }
  SilentDnsServer(const SilentDnsServer&) = delete;
  SilentDnsServer& operator=(const SilentDnsServer&) = delete;
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class Dnsmasq {
 public:
  // `records`: dnsmasq options such as "--host-record=a.test,192.0.2.1". Every other name
  // under .test does not exist.
  explicit Dnsmasq(const std::vector<std::string>& records) {
    // A free port can be taken by someone else before dnsmasq binds it (its TCP twin, most
    // often): dnsmasq then ends at once, and a fresh port is tried.
    for (int attempt = 0; attempt < 20; ++attempt)
      if (Start(records)) return;
  }
  ~Dnsmasq() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Dnsmasq(const Dnsmasq&) = delete;
  Dnsmasq& operator=(const Dnsmasq&) = delete;

  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  bool Running() const {
    if (pid_ <= 0) return false;
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) return true;
    pid_ = -1;  // it ended, and is reaped
    return false;
  }

 private:
  bool Start(const std::vector<std::string>& records) {
    int probe = -1;
    port_ = BindUdp(probe);
    ::close(probe);  // free again for dnsmasq, which binds it next
    std::vector<std::string> args = {"/usr/sbin/dnsmasq",
                                     "--keep-in-foreground",
                                     "--conf-file=/dev/null",
                                     "--port=" + std::to_string(port_),
                                     "--listen-address=127.0.0.1",
                                     "--bind-interfaces",
                                     "--no-resolv",
                                     "--no-hosts",
                                     "--pid-file=",
                                     "--local=/test/",
                                     "--log-facility=/dev/null"};
    args.insert(args.end(), records.begin(), records.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    WaitUntilListening();
    // dnsmasq binds UDP and TCP and ends at once when either is taken: still running a
    // moment after the port shows as taken, the port is its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Running();
  }

  // Listening shows as the port being taken.
  void WaitUntilListening() const {
    for (int i = 0; i < 200 && Running(); ++i) {
      const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(port_));
      const bool taken = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0;
      ::close(fd);
      if (taken) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  int port_ = 0;
  mutable pid_t pid_ = -1;
};

}  // namespace qirvo::test
