// SPDX-License-Identifier: MIT
#include "cli/query_cli.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/commands.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "generated/version.h"

namespace qirvo {

std::optional<std::string> ReadStandardInput() {
  std::string piece(size_t{1} << 16, '\0');
  for (;;) {
    if (Interrupted()) return std::string();  // the end: what was read is still answered
    const ssize_t n = ::read(STDIN_FILENO, piece.data(), piece.size());
    if (n >= 0) {
      piece.resize(static_cast<size_t>(n));
      return piece;
    }
    if (errno != EINTR) return std::nullopt;
  }
}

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
    return RunCommand(
        options, [&] { return std::exchange(one, std::nullopt); }, out, err);
  }
  // Answers go out in large writes while input keeps coming, and at once when the input
  // makes us wait: a batch fed by hand, or by a slow pipe, sees each answer as it is ready.
  LineReader reader([&] {
    pollfd waiting{STDIN_FILENO, POLLIN, 0};
    if (::poll(&waiting, 1, 0) == 0) out.flush();
    return readInput();
  });
  // Once nothing can be written, reading on would be for nothing; after Ctrl+C, the lines
  // already read but not yet begun are left too.
  const int code = RunCommand(
      options, [&] { return out && !Interrupted() ? reader.Next() : std::nullopt; }, out, err);
  if (reader.Error() != 0) {
    err << "qirvo-query: cannot read standard input: " << std::strerror(reader.Error()) << "\n";
    return kInputUnreadable;
  }
  return code;
}

}  // namespace qirvo
