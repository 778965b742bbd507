// SPDX-License-Identifier: MIT
#include "shell/window_options.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "addresses/address.h"
#include "generated/version.h"

namespace qirvo {
namespace {

// Written to out, the caller's stream for normal output, and reached only through --help or -h.
void PrintUsage(std::ostream& out) {
  out << "usage: qirvo [--offline [--dns SERVER[:PORT]]] [--services URL]\n"
         "       qirvo --help | --version\n\n"
         "  --offline            answer the IP page from this machine alone: the system's DNS\n"
         "                       and the location files (see 'qirvo-query db list'); no\n"
         "                       request goes to any web site, and the QQ pages say they\n"
         "                       need the network\n"
         "  --dns SERVER[:PORT]  with --offline: ask this DNS server (an IP address) instead\n"
         "                       of the system's\n"
         "  --services URL       send every request to URL (http:// or https://) instead of\n"
         "                       the public services, as qirvo-query --services does\n"
         "  --help               show this text\n"
         "  --version            show the program's version\n";
}

// Qt aborts when no platform plugin can start; the usual cause is no display at all.
bool HasDisplay() {
  // A non-empty QT_QPA_PLATFORM that starts with neither xcb nor wayland is taken to need no
  // display, so "offscreen" passes. For "xcb", "wayland-egl" or an unset variable, DISPLAY or
  // WAYLAND_DISPLAY must be non-empty.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform && !std::string_view(platform).starts_with("xcb") &&
      !std::string_view(platform).starts_with("wayland"))
    return true;  // offscreen, vnc, …: the platform needs no display of ours
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Names the complaint on err and returns 2, the exit code for every usage error.
int Usage(std::ostream& err, const std::string& complaint) {
  err << "qirvo: " << complaint << "\nTry 'qirvo --help'.\n";
  return 2;
}

}  // namespace

std::variant<WindowOptions, int> ParseWindowArguments(int argc, char** argv, std::ostream& out,
                                                      std::ostream& err) {
  WindowOptions options;
  // Options are read in order, and a repeated one keeps its last value. --help or --version
  // returns 0 at once, so arguments after it are never checked, while a bad one before it has
  // already returned 2.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      PrintUsage(out);
      return 0;
    }
    if (a == "--version") {
      out << "qirvo " << QIRVO_VERSION << '\n';
      return 0;
    }
    if (a == "--offline") {
      options.offline = true;
    } else if (a == "--dns" || a.starts_with("--dns=")) {
      // The value is either the next argument or the text after the six characters of "--dns=";
      // with nothing after a bare --dns, the empty string goes to the check.
      options.dns = a == "--dns" ? (i + 1 < argc ? argv[++i] : "") : std::string(a.substr(6));
      if (!IsDnsServer(options.dns))
        return Usage(err,
                     "--dns needs an IP address with an optional port, got '" + options.dns + "'");
    } else if (a == "--services" || a.starts_with("--services=")) {
      // Read as for --dns, skipping the eleven characters of "--services=".
      std::string url =
          a == "--services" ? (i + 1 < argc ? argv[++i] : "") : std::string(a.substr(11));
      if (!IsServicesUrl(url))
        return Usage(err, "--services needs an http:// or https:// URL, got '" + url + "'");
      options.services = Services::At(url);
    } else {
      return Usage(err, "unknown option '" + std::string(a) + "'");
    }
  }
  // Checked after the loop, so --dns may come before --offline on the command line.
  if (!options.dns.empty() && !options.offline)
    return Usage(err, "--dns applies to --offline only");
  // The display is checked last, so help, version and usage errors are given even with no display;
  // this path alone returns 1.
  if (!HasDisplay()) {
    err << "qirvo: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set): start it "
           "from a desktop session, or run it as 'xvfb-run qirvo', or try 'make demo' there.\n";
    return 1;
  }
  return options;
}

}  // namespace qirvo
