// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <cctype>
#include <charconv>

#include "dns/resolver.h"
#include "feed/version_check.h"
#include "lookups/ip_query.h"
#include "lookups/qq_fortune.h"
#include "lookups/qq_login_limit.h"

namespace qirvo {
namespace {

// Adapts CheckVersion to the shape every online lookup shares; the text input is ignored, since
// version takes none.
Outcome Version(const Text&, Network& net, const Services& services) {
  return CheckVersion(net, services);
}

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

const Command* FindCommand(std::string_view name) {
  // An exact, case-sensitive match against kCommands, whose order is also the order of the help's
  // command list; nullptr for an unknown name.
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

// The option's name is a parameter so that --from can reuse the check with its own wording; the
// URL is returned unchanged.
std::string CheckServices(const std::string& url, std::string_view option = "--services") {
  if (!IsServicesUrl(url))
    throw Usage{std::string(option) + " needs an http:// or https:// URL, got '" + url + "'"};
  return url;
}

// The hash is lowercased first, so upper-case digits are accepted and stored in lower case; 64 hex
// digits make the 256 bits of a SHA-256.
std::string CheckSha256(std::string hash) {
  for (char& c : hash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (hash.size() != 64 || hash.find_first_not_of("0123456789abcdef") != std::string::npos)
    throw Usage{"--sha256 needs 64 hexadecimal digits, got '" + hash + "'"};
  return hash;
}

// The server is kept as typed; IsDnsServer decides what is accepted.
std::string CheckDns(const std::string& server) {
  if (!IsDnsServer(server))
    throw Usage{"--dns needs an IP address with an optional port, got '" + server + "'"};
  return server;
}

// Only these four spellings are accepted; the result says whether annotate reads its text and
// writes its notes in GBK.
bool CheckEncoding(const std::string& encoding) {
  if (encoding == "gbk" || encoding == "GBK") return true;
  if (encoding == "utf-8" || encoding == "UTF-8") return false;
  throw Usage{"--encoding needs gbk or utf-8, got '" + encoding + "'"};
}

// The whole value must be a number: "4x" leaves stop short of end, "+4" and "" fail to parse, and
// a value beyond int's range gives an error. The number must then lie in 1..kMaxJobs.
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
  // The spaced form takes the next argument even when it starts with "--", while "--dns=" yields
  // an empty value. A longer name such as "--dnsx" matches neither form.
  const std::string& a = args[i];
  if (a == name) {
    if (i + 1 == args.size()) throw Usage{std::string(name) + " needs a value"};
    return args[++i];
  }
  if (a.starts_with(std::string(name) + "=")) return a.substr(name.size() + 1);
  return std::nullopt;
}

// One option at args[i]; advances `i` past its value.
void ParseOption(const std::vector<std::string>& args, size_t& i, Options& o) {
  // Flags are checked first, then each valued option in turn. A later repeat overwrites an earlier
  // one, except --db, whose files accumulate in order.
  if (args[i] == "--json") {
    o.json = true;
  } else if (args[i] == "--info") {
    o.info = true;
  } else if (auto url = ValueOf("--services", args, i)) {
    o.services = CheckServices(*url);
  } else if (auto server = ValueOf("--dns", args, i)) {
    o.dns = CheckDns(*server);
  } else if (auto file = ValueOf("--db", args, i)) {
    // An empty --db value, as from "--db=", is refused here.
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
    // Any other argument starting with "--" is unknown, including --help and --version when they
    // are not the first argument.
    throw Usage{"unknown option '" + args[i] + "'"};
  }
}

// Options go anywhere, before the command or after it, as users type them; "--" ends them.
std::vector<std::string> ParseOptions(const std::vector<std::string>& args, Options& o) {
  // A lone "-" does not start with "--", so it is kept with the command's arguments; this is how
  // the batch input reaches Parse. After "--" everything is kept, so ["--json", "ip", "--", "--x"]
  // sets json and leaves ["ip", "--x"].
  std::vector<std::string> rest;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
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

Options CheckDatabaseCommand(Options o) {
  const std::vector<std::string>& in = o.inputs;
  // list takes nothing more, import and install take exactly one argument, and --json goes only
  // with list.
  const bool list = in.size() == 1 && in[0] == "list";
  const bool takesOne = in.size() == 2 && (in[0] == "import" || in[0] == "install");
  if (!list && !takesOne) throw Usage{"db needs 'list', 'import FILE' or 'install NAME'"};
  if (o.json && !list) throw Usage{"--json applies to db list only"};
  return o;
}

}  // namespace

void PrintUsage(std::ostream& os) {
  os << "usage: qirvo-query [OPTIONS] COMMAND [INPUT]\n"
        "       qirvo-query [OPTIONS] COMMAND -     one INPUT per line of standard input\n"
        "       qirvo-query [OPTIONS] annotate [FILE...]\n"
        "       qirvo-query [OPTIONS] locate --info\n"
        "       qirvo-query --help | --version\n\ncommands:\n";
  for (const Command& c : kCommands) {
    std::string head(c.name);
    // Each head is padded to column 20: "domain [NAME]" is 13 characters and gets 7 spaces, while
    // a head of 20 or more, such as db's, gets a single space.
    if (!c.argument.empty()) head.append(" [").append(c.argument).append("]");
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

// Checks run in this order: a command must be given and known, --info needs locate, annotate takes
// any number of files, db has its own rules, and every other command takes at most one input.
Options Parse(const std::vector<std::string>& args) {
  Options o;
  const std::vector<std::string> rest = ParseOptions(args, o);
  if (rest.empty()) throw Usage{"no command given"};
  o.command = FindCommand(rest[0]);
  if (!o.command) throw Usage{"unknown command '" + rest[0] + "'"};
  if (o.info && o.command->kind != Kind::kLocate) throw Usage{"--info goes with locate only"};
  o.inputs.assign(rest.begin() + 1, rest.end());
  if (o.command->kind == Kind::kAnnotate) {
    if (o.json) throw Usage{"annotate writes the text itself; --json does not apply"};
    return o;
  }
  if (o.command->kind == Kind::kDatabase) return CheckDatabaseCommand(std::move(o));
  // A command with an empty argument takes no input, so "version x" is too many arguments.
  if (o.inputs.size() > (o.command->argument.empty() ? 0 : 1)) throw Usage{"too many arguments"};
  if (o.info && !o.inputs.empty()) throw Usage{"too many arguments"};
  // The run is a batch only when the single input is "-". A missing input becomes the empty
  // string, so later code always finds one input.
  o.batch = o.inputs.size() == 1 && o.inputs[0] == "-";
  if (o.inputs.empty()) o.inputs.emplace_back();
  return o;
}

}  // namespace qirvo
