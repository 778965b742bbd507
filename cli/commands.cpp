// SPDX-License-Identifier: MIT
#include "cli/commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>

#include "addresses/annotator.h"
#include "cli/answers.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "core/charset.h"
#include "datastore/data_sets.h"
#include "datastore/data_store.h"
#include "places/describe.h"

namespace qirvo {
namespace {

// Decides the spacing in PrintAll's text output: any LF inside an answer's text makes it an answer
// of several lines.
bool SpansSeveralLines(const std::string& text) { return text.find('\n') != std::string::npos; }

using Answerer = std::function<Answer(const std::string& input)>;

// A line too long to be a name or an address is answered without being kept.
Answer TooLong(bool json) {
  // kLongestLine is 64 << 10 bytes, so shifting it back by 10 puts 64 into the message, the limit
  // in KiB.
  const std::string text =
      "错误,这一行超过" + std::to_string(kLongestLine >> 10) + " KiB,没有查询！";
  // The answer is not answered, not unreachable and has no problem for stderr; with --json its
  // object carries only the text.
  Answer answer{
      false, text, json ? nlohmann::ordered_json{{"text", text}} : nlohmann::ordered_json{},
      false, "",   {}};
  // The reason is set after construction, so a JSON line for this input names invalid input as its
  // cause.
  answer.reason = ReasonName(Reason::kInvalidInput);
  return answer;
}

// Prints every answer in input order; returns the exit code.
int PrintAll(const Options& o, const NextLine& next, const Answerer& answer, std::ostream& out,
             std::ostream& err) {
  // These four are touched only inside print, which OrderedRun calls in input order on one thread.
  // They are read again only after RunInOrder returns, when its jthreads have been joined, so they
  // need no lock.
  bool allAnswered = true;
  bool unreachable = false;
  // A blank line goes before an answer when it or the one before spans several lines, but never
  // before the first. Answers "a", "b\nc" and "d" print as a, blank, b, c, blank, d.
  bool previousSpans = false;
  size_t printed = 0;
  // locate answers in microseconds, without the network: no thread would pay for itself,
  // and nobody waits on each answer.
  const bool slow = o.command->kind != Kind::kLocate;
  // A line cut for length never reaches the answerer. locate runs with one job, so it runs inline
  // on the calling thread; every other command uses --jobs.
  const std::function<Answer(const BatchLine&)> run = [&](const BatchLine& line) {
    return line.tooLong ? TooLong(o.json) : answer(line.input);
  };
  const std::function<void(const BatchLine&, const Answer&)> print = [&](const BatchLine& line,
                                                                         const Answer& a) {
    allAnswered = allAnswered && a.answered;
    unreachable = unreachable || a.unreachable;
    if (!a.problem.empty()) err << "qirvo-query: " << a.problem << "\n";
    if (o.json) {
      // A cut line's JSON input is its kept first bytes followed by an ellipsis, so it reads as
      // incomplete.
      out << JsonLine(o.command->name, line.tooLong ? line.input + "…" : line.input, a) << '\n';
    } else {
      const bool spans = SpansSeveralLines(a.text);
      if (printed > 0 && (spans || previousSpans)) out << '\n';
      out << a.text << '\n';
      previousSpans = spans;
    }
    ++printed;
    if (slow) out.flush();  // each answer as it comes, when they come slowly
  };
  // Interrupted is the stop: after Ctrl+C no new line is begun, and the output ends at the first
  // line left unanswered.
  RunInOrder<BatchLine, Answer>(next, slow ? o.jobs : 1, run, print, Interrupted);
  // The window's message says only "check your network"; a script's author who named the
  // services wants to know it was those that did not answer.
  if (unreachable && o.services && !Interrupted())
    err << "qirvo-query: no answer from " << *o.services << " (is the service running?)\n";
  // The exit code is 1 as soon as any printed answer gave a message instead; lines never printed
  // after a stop do not count.
  return allAnswered ? kAllAnswered : kSomeNotAnswered;
}

// Requests go to the --services URL when one is given, else to the public services; each input is
// converted from UTF-8 to GBK before its lookup.
int RunOnline(const Options& o, const NextLine& inputs, std::ostream& out, std::ostream& err) {
  const Services services = o.services ? Services::At(*o.services) : Services::Production();
  CurlNetwork net(services.probe);
  // After Ctrl+C the fetches under way are abandoned rather than waited out.
  const std::jthread abandonOnInterrupt([&net](const std::stop_token& done) {
    // Polls every 50 ms. When RunOnline returns, the jthread's destructor requests the stop and
    // joins; the thread is declared after net, so it is destroyed first and never outlives net.
    while (!done.stop_requested() && !Interrupted())
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (Interrupted()) net.Abandon();
  });
  const Lookup lookup = o.command->run;
  return PrintAll(
      o, inputs,
      [&](const std::string& input) { return AnswerOf(lookup(Utf8ToGbk(input), net, services)); },
      out, err);
}

std::unique_ptr<Locator> OpenLocator(const Options& o, std::ostream& err) {
  try {
    LocatorFiles files;
    // Files named with --db are used in the order given; the installed files are used only when
    // none is named.
    for (const std::string& path : o.placeDatabases) files.placeDatabases.push_back(WithNote(path));
    if (o.placeDatabases.empty()) files.placeDatabases = InstalledPlaceFiles();
    auto locator = std::make_unique<Locator>(files);
    // Warnings about the opened files are printed but do not fail the command.
    for (const std::string& warning : locator->Warnings())
      err << "qirvo-query: warning: " << warning << "\n";
    return locator;
  } catch (const DatabaseError& e) {
    // A DatabaseError becomes a message and a null locator; each caller decides whether that is
    // fatal.
    err << "qirvo-query: " << e.what() << "\n";
    return nullptr;
  }
}

int RunResolve(const Options& o, const NextLine& inputs, std::ostream& out, std::ostream& err) {
  // Names are still resolved without the system's location data; only the places are
  // missing. A file the user named is another matter: it was asked for.
  const std::unique_ptr<Locator> locator = OpenLocator(o, err);
  // Without --db, a null locator is passed on and the names are answered without places.
  if (!locator && !o.placeDatabases.empty()) return kInputUnreadable;
  const ResolverOptions resolver{o.dns};
  return PrintAll(
      o, inputs,
      [&](const std::string& name) {
        return AnswerOf(Resolve(name, resolver), locator.get(), o.json);
      },
      out, err);
}

// db list, and locate --info.
int ListDatabases(const Options& o, std::ostream& out, std::ostream& err) {
  // Both db list and locate --info need an opened locator; without one the exit code is 3.
  const std::unique_ptr<Locator> locator = OpenLocator(o, err);
  if (!locator) return kInputUnreadable;
  if (o.json) {
    out << DatabasesJson(*locator) << '\n';
  } else {
    PrintDatabases(*locator, out);
  }
  return kAllAnswered;
}

int RunLocate(const Options& o, const NextLine& inputs, std::ostream& out, std::ostream& err) {
  // --info never reads inputs; Parse has already refused any that were given.
  if (o.info) return ListDatabases(o, out, err);
  const std::unique_ptr<Locator> locator = OpenLocator(o, err);
  if (!locator) return kInputUnreadable;
  return PrintAll(
      o, inputs, [&](const std::string& input) { return Locate(*locator, input, o.json); }, out,
      err);
}

// Copies one open file through the annotator, writing as soon as whole lines are read.
bool AnnotateFile(int fd, Annotator& annotator, std::ostream& out) {
  // Reads in 64 KiB pieces. After Ctrl+C the read is treated as the end of the file, so Finish
  // still writes what the annotator holds and the file counts as read.
  std::string buffer(1 << 16, '\0');
  std::string annotated;
  for (;;) {
    const ssize_t n = Interrupted() ? 0 : ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    // The string is reused for each piece; it is cleared so that text already written is not
    // written again.
    annotated.clear();
    // At the end of the file or on a failed read, Finish writes what the annotator still holds;
    // only a clean end returns true.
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
  Annotator annotator(
      [&](std::string_view address) {
        const std::optional<Location> where = locator->Locate(address);
        const std::string note = where ? Describe(*where) : std::string(address);
        return o.gbkNotes ? Utf8ToGbk(note) : note;
      },
      o.gbkNotes);
  // With no FILE, standard input is read as if "-" were given; one annotator serves every file in
  // turn.
  std::vector<std::string> files = o.inputs;
  if (files.empty()) files.emplace_back("-");
  int code = kAllAnswered;
  for (const std::string& file : files) {
    const bool standard = file == "-";
    // "-" is standard input, which is never closed; any other name is opened read-only and closed
    // after use.
    const int fd = standard ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool read = fd >= 0 && AnnotateFile(fd, annotator, out);
    // A file that cannot be opened or read gives a message and exit code 3, but the files after it
    // are still copied.
    if (!read) {
      err << "qirvo-query: cannot read " << (standard ? "standard input" : file) << ": "
          << std::strerror(errno) << "\n";
      code = kInputUnreadable;
    }
    if (fd >= 0 && !standard) ::close(fd);
    // The loop stops once nothing more can be written, or after Ctrl+C.
    if (!out || Interrupted()) break;
  }
  return code;
}

InstallOptions InstallFrom(const Options& o, std::ostream& err) {
  InstallOptions install;
  install.from = o.from;
  install.sha256 = o.sha256;
  install.cancelled = Interrupted;
  // Ctrl+C cancels a download through Interrupted; progress is shown only when errors go to the
  // real stderr and that is a terminal.
  if (&err == &std::cerr && ::isatty(STDERR_FILENO)) install.progress = &err;
  return install;
}

int RunDatabase(const Options& o, std::ostream& out, std::ostream& err) {
  // CheckDatabaseCommand guarantees that inputs[0] is list, import or install, and that inputs[1]
  // exists for the last two; so any verb but import here is install.
  const std::string& verb = o.inputs[0];
  if (verb == "list") return ListDatabases(o, out, err);
  try {
    const ImportResult done = verb == "import" ? ImportFile(o.inputs[1])
                                               : InstallDataSet(o.inputs[1], InstallFrom(o, err));
    // Reports the format and the path of the file written.
    out << done.format << " file written to " << done.path << '\n';
    return kAllAnswered;
  } catch (const DatabaseError& e) {
    err << "qirvo-query: " << e.what() << "\n";
    return kInputUnreadable;
  }
}

}  // namespace

int RunCommand(const Options& o, const NextLine& inputs, std::ostream& out, std::ostream& err) {
  // kOnline falls out of the switch to the RunOnline call below.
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

}  // namespace qirvo
