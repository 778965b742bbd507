// SPDX-License-Identifier: MIT
#include "tools/query_cli.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>

#include "core/charset.h"
#include "feed/version_check.h"
#include "lookups/ip_query.h"
#include "lookups/messages.h"
#include "lookups/qq_fortune.h"
#include "lookups/qq_login_limit.h"

namespace qirvo {
namespace {

using Lookup = Outcome (*)(const Text& input, Network&, const Services&);

Outcome Version(const Text&, Network& net, const Services& services) {
  return CheckVersion(net, services);
}

struct Command {
  std::string_view name;
  std::string_view argument;  // empty: the command takes no input
  std::string_view summary;
  Lookup run;
};

constexpr Command kCommands[] = {
    {"domain", "NAME", "IP address and location of a web domain", LookupDomain},
    {"ip", "ADDRESS", "location of an IP address", LookupIp},
    {"fortune", "NUMBER", "fortune reading of a QQ number", LookupQqFortune},
    {"freeze", "ACCOUNT", "whether a QQ account may log in", CheckQqLoginLimit},
    {"version", "", "the status line: running and newest published version", Version},
};

constexpr int kDefaultJobs = 4;
constexpr int kMaxJobs = 32;

void PrintUsage(std::ostream& os) {
  os << "usage: qirvo-query [OPTIONS] COMMAND [INPUT]\n"
        "       qirvo-query [OPTIONS] COMMAND -     one INPUT per line of standard input\n"
        "       qirvo-query --help | --version\n\ncommands:\n";
  for (const Command& c : kCommands) {
    std::string head(c.name);
    if (!c.argument.empty()) head.append(" [").append(c.argument).append("]");
    os << "  " << head << std::string(head.size() < 20 ? 20 - head.size() : 1, ' ') << c.summary
       << '\n';
  }
  os << "\noptions:\n"
        "  --services URL      send every request to URL (http:// or https://) instead of\n"
        "                      the public services\n"
        "  --json              one JSON object per lookup and line: command, input,\n"
        "                      answered, text (the window's exact text), fields\n"
        "  --jobs N            with -, run up to N lookups at once (1-32, default 4)\n"
        "  --help              show this text\n"
        "  --version           show the program's version\n\n"
        "A missing INPUT is the empty input. The text printed is the one the window shows,\n"
        "its line breaks written as LF. With -, every line of standard input is one lookup\n"
        "and the answers come in input order; an answer of several lines is set apart from\n"
        "its neighbours by an empty line.\n\n"
        "exit status: 0 every lookup answered, 1 at least one gave a message instead,\n"
        "2 usage error, 3 standard input could not be read.\n";
}

struct Options {
  std::optional<std::string> services;
  bool json = false;
  int jobs = kDefaultJobs;
  const Command* command = nullptr;
  std::optional<std::string> input;  // nullopt with a batch
  bool batch = false;
};

// A usage error: what is wrong, for stderr.
struct Usage {
  std::string complaint;
};

const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

std::string CheckServices(const std::string& url) {
  const bool web = (url.starts_with("http://") && url.size() > 7) ||
                   (url.starts_with("https://") && url.size() > 8);
  if (!web) throw Usage{"--services needs an http:// or https:// URL, got '" + url + "'"};
  return url;
}

int CheckJobs(const std::string& value) {
  int jobs = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, jobs);
  if (error != std::errc() || stop != end || jobs < 1 || jobs > kMaxJobs)
    throw Usage{"--jobs needs a number from 1 to 32, got '" + value + "'"};
  return jobs;
}

// "--name VALUE" or "--name=VALUE"; advances `i` past what it took.
std::optional<std::string> ValueOf(std::string_view name, const std::vector<std::string>& args,
                                   size_t& i) {
  const std::string& a = args[i];
  if (a == name) {
    if (i + 1 == args.size()) throw Usage{std::string(name) + " needs a value"};
    return args[++i];
  }
  if (a.starts_with(std::string(name) + "=")) return a.substr(name.size() + 1);
  return std::nullopt;
}

// Returns the index of the first argument after the options.
size_t ParseOptions(const std::vector<std::string>& args, Options& o) {
  size_t i = 0;
  for (; i < args.size() && args[i].starts_with("--"); ++i) {
    if (args[i] == "--json") {
      o.json = true;
    } else if (auto url = ValueOf("--services", args, i)) {
      o.services = CheckServices(*url);
    } else if (auto jobs = ValueOf("--jobs", args, i)) {
      o.jobs = CheckJobs(*jobs);
    } else {
      throw Usage{"unknown option '" + args[i] + "'"};
    }
  }
  return i;
}

Options Parse(const std::vector<std::string>& args) {
  Options o;
  size_t i = ParseOptions(args, o);
  if (i == args.size()) throw Usage{"no command given"};
  o.command = FindCommand(args[i]);
  if (!o.command) throw Usage{"unknown command '" + args[i] + "'"};
  const size_t inputs = args.size() - i - 1;
  if (inputs > (o.command->argument.empty() ? 0 : 1)) throw Usage{"too many arguments"};
  if (inputs == 1 && args[i + 1] == "-") {
    o.batch = true;
  } else {
    o.input = inputs == 1 ? args[i + 1] : std::string();
  }
  return o;
}

bool SpansSeveralLines(const std::string& text) { return text.find('\n') != std::string::npos; }

// The window's text as a terminal wants it: UTF-8, its CR LF line breaks as LF.
std::string PlainText(const Outcome& outcome) {
  std::string text = GbkToUtf8(outcome.text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

std::string JsonLine(std::string_view command, const std::string& input, const Outcome& outcome) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const auto& [name, value] : outcome.fields) {
    if (const auto* flag = std::get_if<bool>(&value))
      fields[name] = *flag;
    else
      fields[name] = GbkToUtf8(std::get<Text>(value));
  }
  const nlohmann::ordered_json line = {{"command", command},
                                       {"input", input},
                                       {"answered", outcome.answered},
                                       {"text", GbkToUtf8(outcome.text)},
                                       {"fields", std::move(fields)}};
  // Input that is not UTF-8 is shown with U+FFFD rather than refused.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Runs every lookup on up to `jobs` threads and hands each outcome to `print` in input
// order, as soon as it and all before it are done.
void RunInOrder(const std::vector<std::string>& inputs, int jobs, Lookup lookup, Network& net,
                const Services& services,
                const std::function<void(size_t, const Outcome&)>& print) {
  std::vector<std::optional<Outcome>> done(inputs.size());
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<size_t> next = 0;
  auto work = [&] {
    for (size_t i; (i = next++) < inputs.size();) {
      Outcome outcome = lookup(Utf8ToGbk(inputs[i]), net, services);
      std::lock_guard lock(mutex);
      done[i] = std::move(outcome);
      ready.notify_all();
    }
  };
  std::vector<std::jthread> workers;
  const size_t threads = std::min(inputs.size(), static_cast<size_t>(jobs));
  for (size_t t = 0; t < threads; ++t) workers.emplace_back(work);
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::unique_lock lock(mutex);
    ready.wait(lock, [&] { return done[i].has_value(); });
    const Outcome outcome = std::move(*done[i]);
    lock.unlock();
    print(i, outcome);
  }
}

int Run(const Options& o, const std::vector<std::string>& inputs, std::ostream& out,
        std::ostream& err) {
  const Services services = o.services ? Services::At(*o.services) : Services::Production();
  CurlNetwork net(services.probe);
  bool allAnswered = true;
  bool unreachable = false;
  bool previousSpans = false;
  RunInOrder(inputs, o.jobs, o.command->run, net, services, [&](size_t i, const Outcome& r) {
    allAnswered = allAnswered && r.answered;
    unreachable = unreachable || r.text == OfflineMessage();
    if (o.json) {
      out << JsonLine(o.command->name, inputs[i], r) << '\n';
    } else {
      const std::string text = PlainText(r);
      const bool spans = SpansSeveralLines(text);
      if (i > 0 && (spans || previousSpans)) out << '\n';
      out << text << '\n';
      previousSpans = spans;
    }
    out.flush();
  });
  // The window's message says only "check your network"; a script's author who named the
  // services wants to know it was those that did not answer.
  if (unreachable && o.services)
    err << "qirvo-query: no answer from " << *o.services << " (is the service running?)\n";
  return allAnswered ? kAllAnswered : kSomeNotAnswered;
}

}  // namespace

std::vector<std::string> SplitLines(const std::string& input) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string line = input.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::optional<std::string> ReadStandardInput() {
  std::string all;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      all.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      return all;
    } else if (errno != EINTR) {
      return std::nullopt;
    }
  }
}

int RunQueryCli(const std::vector<std::string>& args, const ReadInput& readInput, std::ostream& out,
                std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    PrintUsage(out);
    return kAllAnswered;
  }
  if (!args.empty() && args[0] == "--version") {
    out << "qirvo-query 1.0\n";
    return kAllAnswered;
  }
  Options options;
  try {
    options = Parse(args);
  } catch (const Usage& usage) {
    err << "qirvo-query: " << usage.complaint << "\n";
    PrintUsage(err);
    return kUsageError;
  }
  if (!options.batch) return Run(options, {*options.input}, out, err);
  const std::optional<std::string> input = readInput();
  if (!input) {
    err << "qirvo-query: cannot read standard input: " << std::strerror(errno) << "\n";
    return kInputUnreadable;
  }
  return Run(options, SplitLines(*input), out, err);
}

}  // namespace qirvo
