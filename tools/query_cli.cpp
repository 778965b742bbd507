// SPDX-License-Identifier: MIT
#include "tools/query_cli.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "core/charset.h"
#include "feed/version_check.h"
#include "lookups/ip_query.h"
#include "lookups/qq_fortune.h"
#include "lookups/qq_login_limit.h"
#include "offline/annotator.h"
#include "offline/data_sets.h"
#include "offline/data_store.h"
#include "tools/answers.h"
#include "tools/batch.h"

namespace qirvo {
namespace {

using Lookup = Outcome (*)(const Text& input, Network&, const Services&);

// Adapts CheckVersion to the Lookup signature so that "version" sits in the table beside the other
// online lookups. Its input is ignored.
Outcome Version(const Text&, Network& net, const Services& services) {
  return CheckVersion(net, services);
}

// Run dispatches on this. Only kOnline rows use Command::run; the other kinds have their own Run*
// functions.
enum class Kind { kOnline, kResolve, kLocate, kAnnotate, kDatabase };

// One row of kCommands. The same row feeds PrintUsage, FindCommand and the argument-count check in
// Parse.
struct Command {
  std::string_view name;
  std::string_view argument;  // empty: the command takes no input
  std::string_view summary;
  Kind kind;
  Lookup run = nullptr;  // for the online lookups
};

// clang-format off
constexpr Command kCommands[] = {
    {"domain", "NAME", "IP address and location of a web domain", Kind::kOnline, LookupDomain},
    {"ip", "ADDRESS", "location of an IP address", Kind::kOnline, LookupIp},
    {"fortune", "NUMBER", "fortune reading of a QQ number", Kind::kOnline, LookupQqFortune},
    {"freeze", "ACCOUNT", "whether a QQ account may log in", Kind::kOnline, CheckQqLoginLimit},
    {"version", "", "the status line: running and newest published version", Kind::kOnline,
     Version},
    {"resolve", "NAME", "every address and alias of a name, from DNS, with locations",
     Kind::kResolve},
    {"locate", "ADDRESS", "where an IP address is, from the databases on this machine",
     Kind::kLocate},
    {"annotate", "FILE...", "copy text, adding \"[location]\" after every IP address",
     Kind::kAnnotate},
    {"db", "list|import FILE|install NAME", "the location files: which are read, add one",
     Kind::kDatabase},
};
// clang-format on

constexpr int kDefaultJobs = 4;
// The upper bound CheckJobs enforces. Its complaint spells out 32 as literal text, so the two
// change together.
constexpr int kMaxJobs = 32;

void PrintUsage(std::ostream& os) {
  os << "usage: qirvo-query [OPTIONS] COMMAND [INPUT]\n"
        "       qirvo-query [OPTIONS] COMMAND -     one INPUT per line of standard input\n"
        "       qirvo-query [OPTIONS] annotate [FILE...]\n"
        "       qirvo-query [OPTIONS] locate --info\n"
        "       qirvo-query --help | --version\n\ncommands:\n";
  for (const Command& c : kCommands) {
    std::string head(c.name);
    if (!c.argument.empty()) head.append(" [").append(c.argument).append("]");
    // Pads each head to 20 columns so the summaries line up. A head of 20 characters or more gets
    // a single space instead. For example, "domain [NAME]" (13 characters) gets 7 spaces, and "db
    // [list|import FILE|install NAME]" (34 characters) gets 1.
    os << "  " << head << std::string(head.size() < 20 ? 20 - head.size() : 1, ' ') << c.summary
       << '\n';
  }
  os << "  locate --info       which location databases are read, their age and licence\n"
        "\noptions:\n"
        "  --services URL      send every request to URL (http:// or https://) instead of\n"
        "                      the public services\n"
        "  --dns SERVER[:PORT] resolve: ask this DNS server (an IP address; an IPv6 one with\n"
        "                      a port as [ADDRESS]:PORT) instead of the system's\n"
        "  --db FILE           a city-level location file (IPDB, ip2region xdb, qqwry.dat,\n"
        "                      ZX IPv6 or MaxMind DB) instead of the installed ones; may\n"
        "                      be repeated, files given first win\n"
        "  --from URL          db install: download from this mirror instead\n"
        "  --sha256 HEX        db install: refuse a download with another SHA-256\n"
        "  --encoding gbk      annotate: the text is GBK: read it by GBK characters and\n"
        "                      write the notes in GBK (default utf-8)\n"
        "  --json              one JSON object per lookup and line: command, input,\n"
        "                      answered, text (the window's exact text), and the parts\n"
        "  --jobs N            with -, run up to N network lookups at once (1-32, default 4)\n"
        "  --help              show this text\n"
        "  --version           show the program's version\n\n"
        "A missing INPUT is the empty input. The text printed is the one the window shows,\n"
        "its line breaks written as LF. With -, every line of standard input is one lookup\n"
        "and the answers come in input order; an answer of several lines is set apart from\n"
        "its neighbours by an empty line. resolve, locate and annotate never use the\n"
        "services; locate and annotate use no network at all. annotate reads standard\n"
        "input when no FILE (or -) is given, and writes each line as soon as it is read.\n\n"
        "exit status: 0 every lookup answered, 1 at least one gave a message instead,\n"
        "2 usage error, 3 standard input, a file or a database could not be read.\n";
}

// Filled in by ParseOption and Parse, then read by every Run* function.
struct Options {
  // Set only by --services. RunOnline uses its presence to choose Services::At over Production,
  // and PrintAll uses it to add the "no answer from" line.
  std::optional<std::string> services;
  std::string dns;
  std::vector<std::string> placeDatabases;
  std::string from;
  std::string sha256;
  bool gbkNotes = false;
  bool json = false;
  int jobs = kDefaultJobs;
  // Points into kCommands, which lives for the whole program.
  const Command* command = nullptr;
  std::vector<std::string> inputs;  // the one input, or annotate's files
  // True only when the single input is exactly "-".
  bool batch = false;
  bool info = false;
};

// A usage error: what is wrong, for stderr.
struct Usage {
  // Thrown anywhere during parsing and caught in RunQueryCli, which prints it and returns
  // kUsageError.
  std::string complaint;
};

const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

std::string CheckServices(const std::string& url, std::string_view option = "--services") {
  const bool web = (url.starts_with("http://") && url.size() > 7) ||
                   (url.starts_with("https://") && url.size() > 8);
  if (!web)
    throw Usage{std::string(option) + " needs an http:// or https:// URL, got '" + url + "'"};
  return url;
}

std::string CheckSha256(std::string hash) {
  // Lowercased first, so uppercase hex is accepted and stored in lowercase. A complaint shows the
  // lowercased text.
  for (char& c : hash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (hash.size() != 64 || hash.find_first_not_of("0123456789abcdef") != std::string::npos)
    throw Usage{"--sha256 needs 64 hexadecimal digits, got '" + hash + "'"};
  return hash;
}

std::string CheckDns(const std::string& server) {
  if (!IsDnsServer(server))
    throw Usage{"--dns needs an IP address with an optional port, got '" + server + "'"};
  return server;
}

// Returns whether the text is GBK. Only these four spellings are accepted, so "Utf-8" is a usage
// error.
bool CheckEncoding(const std::string& encoding) {
  if (encoding == "gbk" || encoding == "GBK") return true;
  if (encoding == "utf-8" || encoding == "UTF-8") return false;
  throw Usage{"--encoding needs gbk or utf-8, got '" + encoding + "'"};
}

int CheckJobs(const std::string& value) {
  int jobs = 0;
  const char* end = value.data() + value.size();
  // from_chars skips no whitespace and takes no '+'. The stop != end test refuses trailing text
  // such as "4x". Values too large for int set error, and an empty value fails too.
  const auto [stop, error] = std::from_chars(value.data(), end, jobs);
  if (error != std::errc() || stop != end || jobs < 1 || jobs > kMaxJobs)
    throw Usage{"--jobs needs a number from 1 to 32, got '" + value + "'"};
  return jobs;
}

// "--name VALUE" or "--name=VALUE"; advances `i` past what it took.
std::optional<std::string> ValueOf(std::string_view name, const std::vector<std::string>& args,
                                   size_t& i) {
  // An exact match takes the next argument even if that one starts with "--". A match that is the
  // last argument throws.
  const std::string& a = args[i];
  if (a == name) {
    if (i + 1 == args.size()) throw Usage{std::string(name) + " needs a value"};
    return args[++i];
  }
  // The '=' is part of the prefix, so "--dbx" does not count as "--db". "--db=a.xdb" yields
  // "a.xdb", and "--dns=" yields an empty value.
  if (a.starts_with(std::string(name) + "=")) return a.substr(name.size() + 1);
  return std::nullopt;
}

// One option at args[i]; advances `i` past its value.
void ParseOption(const std::vector<std::string>& args, size_t& i, Options& o) {
  // Flags match exactly, so "--json=1" ends as an unknown option. Each ValueOf that does not match
  // returns nullopt without moving i, so the chain tries the next option.
  if (args[i] == "--json") {
    o.json = true;
  } else if (args[i] == "--info") {
    o.info = true;
  } else if (auto url = ValueOf("--services", args, i)) {
    o.services = CheckServices(*url);
  } else if (auto server = ValueOf("--dns", args, i)) {
    o.dns = CheckDns(*server);
  } else if (auto file = ValueOf("--db", args, i)) {
    // Only --db refuses an empty value here. Empty values of the other options reach their Check
    // functions.
    if (file->empty()) throw Usage{"--db needs a file"};
    o.placeDatabases.push_back(*file);
  } else if (auto mirror = ValueOf("--from", args, i)) {
    o.from = CheckServices(*mirror, "--from");
  } else if (auto hash = ValueOf("--sha256", args, i)) {
    o.sha256 = CheckSha256(*hash);
  } else if (auto encoding = ValueOf("--encoding", args, i)) {
    o.gbkNotes = CheckEncoding(*encoding);
  } else if (auto jobs = ValueOf("--jobs", args, i)) {
    o.jobs = CheckJobs(*jobs);
  } else {
    throw Usage{"unknown option '" + args[i] + "'"};
  }
}

// Options go anywhere, before the command or after it, as users type them; "--" ends them.
std::vector<std::string> ParseOptions(const std::vector<std::string>& args, Options& o) {
  // Keeps the operands in order. A lone "-" does not start with "--", so it reaches rest as the
  // batch marker, as does anything after "--".
  std::vector<std::string> rest;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    // Only the first "--" ends the options; a later one is kept as an operand.
    if (options && args[i] == "--") {
      options = false;
    } else if (options && args[i].starts_with("--")) {
      ParseOption(args, i, o);
    } else {
      rest.push_back(args[i]);
    }
  }
  return rest;
}

// Checks only the shape: "list" alone, or import or install with exactly one operand. "db install"
// and "db list x" both throw. o arrives by value because Parse moves it in.
Options CheckDatabaseCommand(Options o) {
  const std::vector<std::string>& in = o.inputs;
  const bool list = in.size() == 1 && in[0] == "list";
  const bool takesOne = in.size() == 2 && (in[0] == "import" || in[0] == "install");
  if (!list && !takesOne) throw Usage{"db needs 'list', 'import FILE' or 'install NAME'"};
  if (o.json && !list) throw Usage{"--json applies to db list only"};
  return o;
}

// Options come first, then the command, then the checks for each kind of command. Each failure
// throws Usage.
Options Parse(const std::vector<std::string>& args) {
  Options o;
  const std::vector<std::string> rest = ParseOptions(args, o);
  if (rest.empty()) throw Usage{"no command given"};
  o.command = FindCommand(rest[0]);
  if (!o.command) throw Usage{"unknown command '" + rest[0] + "'"};
  // Checked before the inputs, so "resolve --info" complains about --info rather than about
  // arguments.
  if (o.info && o.command->kind != Kind::kLocate) throw Usage{"--info goes with locate only"};
  o.inputs.assign(rest.begin() + 1, rest.end());
  // annotate keeps any number of files, including none, and skips the one-input padding below.
  if (o.command->kind == Kind::kAnnotate) {
    if (o.json) throw Usage{"annotate writes the text itself; --json does not apply"};
    return o;
  }
  if (o.command->kind == Kind::kDatabase) return CheckDatabaseCommand(std::move(o));
  // A command with an empty argument column, such as version, takes no operand. The others take at
  // most one.
  if (o.inputs.size() > (o.command->argument.empty() ? 0 : 1)) throw Usage{"too many arguments"};
  if (o.info && !o.inputs.empty()) throw Usage{"too many arguments"};
  // Decided before the padding below, so an empty input is never taken for a batch.
  o.batch = o.inputs.size() == 1 && o.inputs[0] == "-";
  // A missing input becomes the empty string, so "ip" alone looks up "". After this, every command
  // except annotate and db has exactly one input.
  if (o.inputs.empty()) o.inputs.emplace_back();
  return o;
}

bool SpansSeveralLines(const std::string& text) { return text.find('\n') != std::string::npos; }

using Answerer = std::function<Answer(const std::string& input)>;
using NextLine = std::function<std::optional<BatchLine>()>;

// A line too long to be a name or an address is answered without being kept.
Answer TooLong(bool json) {
  // The right shift turns kLongestLine from bytes into KiB. The line's content is never looked up.
  const std::string text =
      "错误,这一行超过" + std::to_string(kLongestLine >> 10) + " KiB,没有查询！";
  // Built positionally. In JSON mode the parts hold only the text, and the reason is set right
  // after.
  Answer answer{
      false, text, json ? nlohmann::ordered_json{{"text", text}} : nlohmann::ordered_json{},
      false, "",   {}};
  answer.reason = ReasonName(Reason::kInvalidInput);
  return answer;
}

// Prints every answer in input order; returns the exit code.
int PrintAll(const Options& o, const NextLine& next, const Answerer& answer, std::ostream& out,
             std::ostream& err) {
  // These three are updated by print and checked once, after every line is done.
  bool allAnswered = true;
  bool unreachable = false;
  bool previousSpans = false;
  size_t printed = 0;
  // locate answers in microseconds, without the network: no thread would pay for itself,
  // and nobody waits on each answer.
  const bool slow = o.command->kind != Kind::kLocate;
  // A line marked tooLong gets the fixed TooLong answer without reaching the lookup.
  const std::function<Answer(const BatchLine&)> run = [&](const BatchLine& line) {
    return line.tooLong ? TooLong(o.json) : answer(line.input);
  };
  const std::function<void(const BatchLine&, const Answer&)> print = [&](const BatchLine& line,
                                                                         const Answer& a) {
    allAnswered = allAnswered && a.answered;
    unreachable = unreachable || a.unreachable;
    if (!a.problem.empty()) err << "qirvo-query: " << a.problem << "\n";
    if (o.json) {
      // A cut-off line's input is shown with "…" appended, so JSON readers can tell it was not the
      // whole line.
      out << JsonLine(o.command->name, line.tooLong ? line.input + "…" : line.input, a) << '\n';
    } else {
      const bool spans = SpansSeveralLines(a.text);
      // An empty line goes before an answer when it or the previous answer spans several lines,
      // never before the first. Answers "a", "b\nc", "d" print as a, empty line, b, c, empty line,
      // d.
      if (printed > 0 && (spans || previousSpans)) out << '\n';
      out << a.text << '\n';
      previousSpans = spans;
    }
    ++printed;
    if (slow) out.flush();  // each answer as it comes, when they come slowly
  };
  // locate passes one job, so its lines are answered one at a time.
  RunInOrder<BatchLine, Answer>(next, slow ? o.jobs : 1, run, print);
  // The window's message says only "check your network"; a script's author who named the
  // services wants to know it was those that did not answer.
  if (unreachable && o.services)
    err << "qirvo-query: no answer from " << *o.services << " (is the service running?)\n";
  // The exit code depends only on answered. Being unreachable only adds the message above.
  return allAnswered ? kAllAnswered : kSomeNotAnswered;
}

int RunOnline(const Options& o, const NextLine& inputs, std::ostream& out, std::ostream& err) {
  // Every request goes to the --services URL when one was given, otherwise to the public services.
  const Services services = o.services ? Services::At(*o.services) : Services::Production();
  // One network object is made per run and shared by every lookup of a batch.
  CurlNetwork net(services.probe);
  const Lookup lookup = o.command->run;
  return PrintAll(
      o, inputs,
      [&](const std::string& input) { return AnswerOf(lookup(Utf8ToGbk(input), net, services)); },
      out, err);
}

// Warnings name files left out and are not fatal. A DatabaseError is reported on err and turns
// into nullptr, which each caller maps to its own exit code.
std::unique_ptr<Locator> OpenLocator(const Options& o, std::ostream& err) {
  try {
    auto locator = std::make_unique<Locator>(LocatorFiles{"", o.placeDatabases});
    for (const std::string& warning : locator->Warnings())
      err << "qirvo-query: warning: left out " << warning << "\n";
    return locator;
  } catch (const DatabaseError& e) {
    err << "qirvo-query: " << e.what() << "\n";
    return nullptr;
  }
}

int RunResolve(const Options& o, const NextLine& inputs, std::ostream& out, std::ostream& err) {
  // Names are still resolved without the system's location data; only the places are
  // missing. A file the user named is another matter: it was asked for.
  const std::unique_ptr<Locator> locator = OpenLocator(o, err);
  if (!locator && !o.placeDatabases.empty()) return kInputUnreadable;
  const ResolverOptions resolver{o.dns};
  return PrintAll(
      o, inputs,
      [&](const std::string& name) {
        // locator.get() may be null here, when the system's data could not be opened and no --db
        // was given.
        return AnswerOf(Resolve(name, resolver), locator.get(), o.json);
      },
      out, err);
}

int RunLocate(const Options& o, const NextLine& inputs, std::ostream& out, std::ostream& err) {
  const std::unique_ptr<Locator> locator = OpenLocator(o, err);
  // locate has nothing to work from without a locator, so any failure to open one gives exit
  // status 3.
  if (!locator) return kInputUnreadable;
  // --info prints the same listing as "db list" and looks up no input.
  if (o.info) {
    if (o.json) {
      out << DatabasesJson(*locator) << '\n';
    } else {
      PrintDatabases(*locator, out);
    }
    return kAllAnswered;
  }
  return PrintAll(
      o, inputs, [&](const std::string& input) { return Locate(*locator, input, o.json); }, out,
      err);
}

// Copies one open file through the annotator, writing as soon as whole lines are read.
bool AnnotateFile(int fd, Annotator& annotator, std::ostream& out) {
  // A 64 KiB buffer, filled with read(2) directly so that a read error is told apart from the end
  // of the file.
  std::string buffer(1 << 16, '\0');
  std::string annotated;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    // An interrupted read is retried. A chunk already fed stays in the annotator.
    if (n < 0 && errno == EINTR) continue;
    annotated.clear();
    // At the end of the file (0) or on an error (< 0), Finish writes what the annotator still
    // holds, such as a last line without a newline. Only an error returns false.
    if (n <= 0) {
      annotator.Finish(annotated);
      out << annotated;
      out.flush();
      return n == 0;
    }
    annotator.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)), annotated);
    out << annotated;
    out.flush();
    if (!out) return true;  // nowhere to write: reading on would be for nothing
  }
}

int RunAnnotate(const Options& o, std::ostream& out, std::ostream& err) {
  const std::unique_ptr<Locator> locator = OpenLocator(o, err);
  if (!locator) return kInputUnreadable;
  // The callback gets each address the annotator finds. An address the databases cannot place is
  // written back as itself. The second argument makes the annotator read GBK text, and the notes
  // are converted to match.
  Annotator annotator(
      [&](std::string_view address) {
        const std::optional<Location> where = locator->Locate(address);
        const std::string note = where ? Describe(*where) : std::string(address);
        return o.gbkNotes ? Utf8ToGbk(note) : note;
      },
      o.gbkNotes);
  // With no files, standard input is read.
  std::vector<std::string> files = o.inputs;
  if (files.empty()) files.emplace_back("-");
  int code = kAllAnswered;
  for (const std::string& file : files) {
    const bool standard = file == "-";
    // A failed open leaves fd at -1 with errno set, and the message below uses it.
    const int fd = standard ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // read is false when the open fails or a read fails. Later files are still copied, but the
    // exit status stays 3.
    const bool read = fd >= 0 && AnnotateFile(fd, annotator, out);
    if (!read) {
      err << "qirvo-query: cannot read " << (standard ? "standard input" : file) << ": "
          << std::strerror(errno) << "\n";
      code = kInputUnreadable;
    }
    // Standard input is never closed, so "-" may be named more than once.
    if (fd >= 0 && !standard) ::close(fd);
    // Once output has failed, the remaining files are not opened.
    if (!out) break;
  }
  return code;
}

InstallOptions InstallFrom(const Options& o, std::ostream& err) {
  InstallOptions install{o.from, o.sha256};
  // A progress display is given only when writing to the real stderr and that is a terminal. Any
  // other stream gets none.
  if (&err == &std::cerr && ::isatty(STDERR_FILENO)) install.progress = &err;
  return install;
}

int RunDatabase(const Options& o, std::ostream& out, std::ostream& err) {
  // inputs[0] exists because CheckDatabaseCommand already checked the shape.
  const std::string& verb = o.inputs[0];
  if (verb == "list") {
    const std::unique_ptr<Locator> locator = OpenLocator(o, err);
    if (!locator) return kInputUnreadable;
    if (o.json) {
      out << DatabasesJson(*locator) << '\n';
    } else {
      PrintDatabases(*locator, out);
    }
    return kAllAnswered;
  }
  try {
    // import and install share one error path: a DatabaseError is reported and gives exit status
    // 3.
    const ImportResult done = verb == "import" ? ImportFile(o.inputs[1])
                                               : InstallDataSet(o.inputs[1], InstallFrom(o, err));
    out << done.format << " file written to " << done.path << '\n';
    return kAllAnswered;
  } catch (const DatabaseError& e) {
    err << "qirvo-query: " << e.what() << "\n";
    return kInputUnreadable;
  }
}

// annotate and db take their inputs from Options and ignore the inputs supplier.
int Run(const Options& o, const NextLine& inputs, std::ostream& out, std::ostream& err) {
  switch (o.command->kind) {
    case Kind::kResolve:
      return RunResolve(o, inputs, out, err);
    case Kind::kLocate:
      return RunLocate(o, inputs, out, err);
    case Kind::kAnnotate:
      return RunAnnotate(o, out, err);
    case Kind::kDatabase:
      return RunDatabase(o, out, err);
    case Kind::kOnline:
      break;
  }
  return RunOnline(o, inputs, out, err);
}

}  // namespace

// Only a '\r' just before the '\n', or at the very end, is dropped. "a\r\nb\n\nc" gives "a", "b",
// "", "c". "a\n" gives only "a", because the loop stops when start reaches the size. "" gives no
// lines.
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

namespace {

// Written only by OnInterrupt. volatile sig_atomic_t is the type a signal handler may set.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

// Handles SIGINT only. Because SA_RESTART is not set, a read blocked in ReadStandardInput fails
// with EINTR, and the loop then sees interrupted.
void StopReadingOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a read waiting for input ends at once
  ::sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() { return interrupted != 0; }

std::optional<std::string> ReadStandardInput() {
  std::string piece(size_t{1} << 16, '\0');
  for (;;) {
    // Each call returns one read's worth, up to 64 KiB, not all of standard input. The end of the
    // file yields an empty string, the same as an interrupt.
    if (interrupted) return std::string();  // the end: what was read is still answered
    const ssize_t n = ::read(STDIN_FILENO, piece.data(), piece.size());
    if (n >= 0) {
      piece.resize(static_cast<size_t>(n));
      return piece;
    }
    // Any error other than an interrupted read gives nullopt, so the caller can tell a failure
    // apart from the end.
    if (errno != EINTR) return std::nullopt;
  }
}

// --help and --version count only as the first argument. Anywhere else they reach ParseOption and
// are refused as unknown options.
int RunQueryCli(const std::vector<std::string>& args, const ReadInput& readInput, std::ostream& out,
                std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    PrintUsage(out);
    return kAllAnswered;
  }
  if (!args.empty() && args[0] == "--version") {
    out << "qirvo-query " << QIRVO_VERSION << "\n";
    return kAllAnswered;
  }
  Options options;
  try {
    options = Parse(args);
  } catch (const Usage& usage) {
    err << "qirvo-query: " << usage.complaint << "\nTry 'qirvo-query --help'.\n";
    return kUsageError;
  }
  if (!options.batch) {
    // annotate takes files, not an input; the others always have one
    std::optional<BatchLine> one =
        BatchLine{options.inputs.empty() ? std::string() : options.inputs.front()};
    return Run(
        options, [&] { return std::exchange(one, std::nullopt); }, out, err);
  }
  // Answers go out in large writes while input keeps coming, and at once when the input
  // makes us wait: a batch fed by hand, or by a slow pipe, sees each answer as it is ready.
  LineReader reader([&] {
    // poll with a timeout of 0 returns 0 when no input is ready. Pending answers are then flushed
    // before readInput blocks.
    pollfd waiting{STDIN_FILENO, POLLIN, 0};
    if (::poll(&waiting, 1, 0) == 0) out.flush();
    return readInput();
  });
  // Once nothing can be written, reading on would be for nothing.
  const int code = Run(
      options, [&] { return out ? reader.Next() : std::nullopt; }, out, err);
  // Checked after Run, so the answers for lines read before the error are already printed. Exit
  // status 3 then replaces Run's code.
  if (reader.Error() != 0) {
    err << "qirvo-query: cannot read standard input: " << std::strerror(reader.Error()) << "\n";
    return kInputUnreadable;
  }
  return code;
}

}  // namespace qirvo
