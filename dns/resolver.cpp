// SPDX-License-Identifier: MIT
#include "dns/resolver.h"

#include <ares.h>
#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <charconv>
#include <mutex>

#include "addresses/address.h"
#include "core/idna.h"

namespace qirvo {
namespace {

// The longest name text allowed, without a final dot; it is checked on the IDNA form.
constexpr size_t kLongestName = 253;
constexpr size_t kLongestLabel = 63;
constexpr int kTries = 2;  // c-ares doubles the wait on each try: t + 2t

bool IsLabelCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// Splits the name on dots and checks each label in turn.
bool IsHostName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return false;
  size_t start = 0;
  // The <= lets a name that ends in a dot yield a final empty label, which is rejected: "a."
  // fails, and so does "a..b".
  while (start <= name.size()) {
    size_t end = name.find('.', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view label = name.substr(start, end - start);
    if (label.empty() || label.size() > kLongestLabel) return false;
    if (label.front() == '-' || label.back() == '-') return false;
    if (!std::all_of(label.begin(), label.end(), IsLabelCharacter)) return false;
    start = end + 1;
  }
  return true;
}

ResolveFailure FailureOf(int status) {
  switch (status) {
    case ARES_ENOTFOUND:
      return ResolveFailure::kNoSuchName;
    case ARES_ENODATA:
      return ResolveFailure::kNoAddress;
    case ARES_EREFUSED:
      return ResolveFailure::kRefused;
    case ARES_ESERVFAIL:
      return ResolveFailure::kServerFailed;
    case ARES_ETIMEOUT:
    // A timeout and a refused connection both mean that no server gave an answer; any status not
    // listed is a general failure.
    case ARES_ECONNREFUSED:
      return ResolveFailure::kNoAnswer;
    default:
      return ResolveFailure::kFailed;
  }
}

// Compares names without regard to case and ignores one final dot, so "A.example." equals
// "a.example".
bool SameName(std::string_view a, std::string_view b) {
  if (a.ends_with('.')) a.remove_suffix(1);
  if (b.ends_with('.')) b.remove_suffix(1);
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The answers to A and AAAA each carry the aliases, so the list holds the chain twice and
// in no promised order; walk it from the name asked.
std::vector<std::string> ChainFrom(std::string_view name, const ares_addrinfo_cname* cnames) {
  std::vector<std::string> chain;
  std::string current(name);
  // As long as the answer's chain goes, and no longer: a loop in it ends the walk.
  size_t links = 0;
  // Counting the links first bounds the walk: a loop such as a→b→a stops after as many steps as
  // the list has entries.
  for (const ares_addrinfo_cname* link = cnames; link; link = link->next) ++links;
  for (size_t step = 0; step < links; ++step) {
    const ares_addrinfo_cname* link = cnames;
    // Each step searches the whole list for the alias that matches the current name, so list order
    // does not matter, and the first match wins when the chain appears twice.
    while (link && !(link->alias && link->name && SameName(link->alias, current)))
      link = link->next;
    // When no link starts from the current name, the chain has ended.
    if (!link) break;
    current = link->name;
    if (current.ends_with('.')) current.pop_back();
    chain.push_back(current);
  }
  return chain;
}

std::vector<ResolvedAddress> AddressesOf(const ares_addrinfo_node* node) {
  std::vector<ResolvedAddress> addresses;
  for (; node; node = node->ai_next) {
    char text[INET6_ADDRSTRLEN] = "";
    ResolvedAddress address;
    if (node->ai_family == AF_INET) {
      ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(node->ai_addr)->sin_addr, text,
                  sizeof text);
    } else if (node->ai_family == AF_INET6) {
      ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(node->ai_addr)->sin6_addr, text,
                  sizeof text);
      // An IPv4 address keeps ResolvedAddress's default family of 4.
      address.family = 6;
    } else {
      continue;
    }
    address.ip = text;
    // The same address can come in more than one node; only its first appearance is kept, in
    // order.
    const bool seen = std::any_of(addresses.begin(), addresses.end(),
                                  [&](const ResolvedAddress& a) { return a.ip == address.ip; });
    if (!seen) addresses.push_back(std::move(address));
  }
  return addresses;
}

// Links the c-ares callback to the Resolution being filled; `done` tells Drive to stop.
struct Question {
  Resolution* resolution;
  bool done = false;
};

void Answered(void* arg, int status, int, ares_addrinfo* result) {
  auto* question = static_cast<Question*>(arg);
  // `done` is set whatever the status, so Drive also ends when the query fails.
  question->done = true;
  Resolution& r = *question->resolution;
  if (status != ARES_SUCCESS) {
    r.failure = FailureOf(status);
  } else {
    r.cnames = ChainFrom(r.name, result->cnames);
    r.addresses = AddressesOf(result->nodes);
    // A success that carries no IPv4 or IPv6 address counts as having no address.
    if (r.addresses.empty()) r.failure = ResolveFailure::kNoAddress;
  }
  if (result) ares_freeaddrinfo(result);
}

// Waits on c-ares's sockets until the question is answered or c-ares gives up on it.
void Drive(ares_channel channel, const Question& question) {
  while (!question.done) {
    ares_socket_t sockets[ARES_GETSOCK_MAXNUM];
    // c-ares is asked again on each pass which sockets it needs, since they can change between
    // tries.
    const int bits = ares_getsock(channel, sockets, ARES_GETSOCK_MAXNUM);
    pollfd fds[ARES_GETSOCK_MAXNUM];
    nfds_t count = 0;
    for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
      const short events = static_cast<short>((ARES_GETSOCK_READABLE(bits, i) ? POLLIN : 0) |
                                              (ARES_GETSOCK_WRITABLE(bits, i) ? POLLOUT : 0));
      if (events) fds[count++] = {sockets[i], events, 0};
    }
    timeval wait{};
    ares_timeout(channel, nullptr, &wait);
    // The +1 ms rounds up so poll does not wake just before the timeout is due; a wait of 1.5 ms
    // becomes 2 ms.
    const int ms = static_cast<int>(wait.tv_sec * 1000 + wait.tv_usec / 1000) + 1;
    // A poll timeout or error lands here; processing without sockets lets c-ares deal with tries
    // whose time has run out.
    if (::poll(fds, count, ms) <= 0) {
      ares_process_fd(channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);  // the timeouts
      continue;
    }
    for (nfds_t i = 0; i < count; ++i) {
      // Errors and hang-ups count as readable, so c-ares reads the socket and sees the failure.
      const bool in = fds[i].revents & (POLLIN | POLLERR | POLLHUP);
      const bool out = fds[i].revents & POLLOUT;
      ares_process_fd(channel, in ? fds[i].fd : ARES_SOCKET_BAD, out ? fds[i].fd : ARES_SOCKET_BAD);
    }
  }
}

ares_channel OpenChannel(const ResolverOptions& options) {
  static std::once_flag started;
  // The library is initialised once per process, on the first call, even when threads race.
  std::call_once(started, [] { ares_library_init(ARES_LIB_INIT_ALL); });
  ares_options o{};
  // The patience is split as t + 2t over the two tries: 5000 ms gives a first timeout of 1666 ms,
  // and never less than 1 ms.
  o.timeout = std::max(1, static_cast<int>(options.patience.count() / (1 + 2)));
  o.tries = kTries;
  char lookups[] = "b";  // DNS only, as dig asks: not /etc/hosts
  o.lookups = lookups;
  o.ndomains = 0;  // and the name as given, with no search list
  // Without it c-ares takes a refusal or a server failure for silence, and says only that
  // nobody answered.
  o.flags = ARES_FLAG_NOCHECKRESP;
  const int mask =
      ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES | ARES_OPT_LOOKUPS | ARES_OPT_DOMAINS | ARES_OPT_FLAGS;
  ares_channel channel = nullptr;
  // A failed setup returns null, which Resolve reports as kFailed.
  if (ares_init_options(&channel, &o, mask) != ARES_SUCCESS) return nullptr;
  if (!options.server.empty()) {
    const std::optional<std::string> server = DnsServerAddress(options.server);
    // A server that DnsServerAddress or c-ares refuses destroys the channel and gives null.
    if (!server || ares_set_servers_ports_csv(channel, server->c_str()) != ARES_SUCCESS) {
      ares_destroy(channel);
      return nullptr;
    }
  }
  return channel;
}

}  // namespace

Resolution Resolve(std::string_view name, const ResolverOptions& options) {
  Resolution resolution;
  // Only one final dot is dropped: "example.com." becomes "example.com", while "a.." keeps a dot
  // and fails IsHostName.
  resolution.name = std::string(name.ends_with('.') ? name.substr(0, name.size() - 1) : name);
  // An IP address never reaches DNS; it comes back reformatted, with its family and no aliases.
  if (const std::optional<Address> address = ParseAddress(resolution.name)) {
    resolution.addresses.push_back({FormatAddress(*address), address->family});
    return resolution;
  }
  const std::optional<std::string> ascii = ToAsciiName(resolution.name);
  // Validation runs on the ASCII form, so an internationalised name is checked after conversion.
  if (!ascii || !IsHostName(*ascii)) {
    resolution.failure = ResolveFailure::kInvalidName;
    return resolution;
  }
  ares_channel channel = OpenChannel(options);
  if (!channel) {
    resolution.failure = ResolveFailure::kFailed;
    return resolution;
  }
  ares_addrinfo_hints hints{};
  // AF_UNSPEC asks for both IPv4 and IPv6 addresses.
  hints.ai_family = AF_UNSPEC;
  Question question{&resolution};
  ares_getaddrinfo(channel, ascii->c_str(), nullptr, &hints, Answered, &question);
  // Blocks until Answered has run, so `question` and `resolution` are still alive when the
  // callback uses them.
  Drive(channel, question);
  ares_destroy(channel);
  return resolution;
}

// kNone has no message and gives an empty view.
std::string_view FailureMessage(ResolveFailure failure) {
  switch (failure) {
    case ResolveFailure::kInvalidName:
      return "错误,不是有效的域名！";
    case ResolveFailure::kNoSuchName:
      return "错误,该域名不存在！";
    case ResolveFailure::kNoAddress:
      return "错误,该域名没有IP地址！";
    case ResolveFailure::kNoAnswer:
      return "错误,DNS服务器没有应答！";
    case ResolveFailure::kRefused:
      return "错误,DNS服务器拒绝了查询！";
    case ResolveFailure::kServerFailed:
      return "错误,DNS服务器出错,无法解析！";
    case ResolveFailure::kFailed:
      return "错误,DNS查询失败！";
    case ResolveFailure::kNone:
      break;
  }
  return "";
}

}  // namespace qirvo
