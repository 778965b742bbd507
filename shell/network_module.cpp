// SPDX-License-Identifier: MIT
#include "shell/network_module.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace qirvo {
namespace {

// The module's own libraries are searched before the window's: its ~20,000 relocations
// then mostly end in libc, near the front of its list, instead of first walking Qt's forty
// libraries each. Loading it costs less than half. The sanitizers' runtimes must see every
// call, and refuse such a module.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSearchModuleFirst = 0;
#else
constexpr int kSearchModuleFirst = RTLD_DEEPBIND;
#endif

std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}

std::string& ChosenPath() {
  static std::string path;
  return path;
}

std::string ProgramFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  const std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// dlopen maps a shared object's segments as its program headers describe them; in a file cut
// short, touching the part that is not there kills the process with SIGBUS. A file shorter
// than its own headers say is refused first. What is not ELF at all is left to dlopen, which
// says so.
std::string TruncationOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};  // dlopen names why
  struct stat status {};
  Elf64_Ehdr header{};
  const ssize_t got = ::fstat(fd, &status) == 0 ? ::pread(fd, &header, sizeof header, 0) : -1;
  const bool elf = got >= SELFMAG && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0;
  std::string problem;
  if (elf && got < static_cast<ssize_t>(sizeof header)) {
    problem = "truncated: shorter than an ELF header";
  } else if (elf) {
    const auto size = static_cast<uint64_t>(status.st_size);
    // The section headers usually end the file: a cut anywhere shows there first.
    uint64_t needed =
        std::max(uint64_t{header.e_phoff} + uint64_t{header.e_phnum} * sizeof(Elf64_Phdr),
                 uint64_t{header.e_shoff} + uint64_t{header.e_shnum} * sizeof(Elf64_Shdr));
    for (unsigned i = 0; i < header.e_phnum && needed <= size; ++i) {
      Elf64_Phdr segment{};
      if (::pread(fd, &segment, sizeof segment,
                  static_cast<off_t>(header.e_phoff + i * sizeof segment)) != sizeof segment)
        break;
      if (segment.p_type == PT_LOAD) needed = std::max(needed, segment.p_offset + segment.p_filesz);
    }
    if (needed > size)
      problem = "truncated: " + std::to_string(size) + " bytes of the " + std::to_string(needed) +
                " its headers describe";
  }
  ::close(fd);
  return problem;
}

// Loads the module at `path` into `entries`; on failure, says why and keeps nothing loaded.
std::string OpenModule(const std::string& path, const NetworkModuleEntries*& entries) {
  if (std::string truncated = TruncationOf(path); !truncated.empty()) return truncated;
  // Every symbol bound now: a module whose libraries lack one fails here, with a message,
  // rather than ending the process at its first call.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | kSearchModuleFirst);
  if (!handle) {
    const char* why = ::dlerror();
    return why ? why : "cannot be loaded";
  }
  std::string problem;
  const auto* found =
      static_cast<const NetworkModuleEntries*>(::dlsym(handle, kNetworkModuleEntry));
  if (!found)
    problem = "not a network module of this program";
  else if (std::strcmp(found->build, QIRVO_BUILD_IDENTITY) != 0)
    problem =
        std::string("from another build (") + found->build + ", not " QIRVO_BUILD_IDENTITY ")";
  if (!problem.empty()) {
    ::dlclose(handle);
    return problem;
  }
  entries = found;
  return {};
}

class ModuleNetwork : public Network {
 public:
  ModuleNetwork(Text probeUrl, std::string path)
      : probeUrl_(std::move(probeUrl)), path_(std::move(path)) {}

  Bytes Fetch(const Text& url) override {
    Network* net = Inner();
    return net ? net->Fetch(url) : Bytes{};
  }
  bool IsOnline() override {
    Network* net = Inner();
    return net && net->IsOnline();
  }
  void Abandon() override {
    // Either this sees the loaded network, or the loading thread sees the flag: both are
    // sequentially consistent.
    abandoned_ = true;
    if (Network* net = loaded_.load()) net->Abandon();
  }

 private:
  Network* Inner() {
    std::call_once(once_, [this] {
      if (path_.empty()) path_ = NetworkModulePath();
      if (const NetworkModuleEntries* module = LoadNetworkModule(path_))
        inner_ = module->openNetwork(probeUrl_);
      loaded_ = inner_.get();
      if (inner_ && abandoned_) inner_->Abandon();
    });
    return inner_.get();
  }

  Text probeUrl_;
  std::string path_;
  std::once_flag once_;
  std::shared_ptr<Network> inner_;
  std::atomic<Network*> loaded_ = nullptr;
  std::atomic<bool> abandoned_ = false;
};

// What a window offline says when the module is missing: the same as its QQ pages.
class NoAnswers : public OfflineAnswers {
 public:
  Outcome Domain(const Text&) const override { return NeedsNetwork(); }
  Outcome Ip(const Text&) const override { return NeedsNetwork(); }
};

}  // namespace

std::string NetworkModulePath() {
  {
    std::lock_guard lock(Guard());
    if (!ChosenPath().empty()) return ChosenPath();
  }
  const std::string folder = ProgramFolder();
  std::string beside = folder + "/" + kNetworkModuleFile;
  if (::access(beside.c_str(), F_OK) == 0) return beside;
  return folder + "/" QIRVO_MODULE_FROM_PROGRAM "/" + kNetworkModuleFile;
}

void UseNetworkModuleAt(std::string path) {
  std::lock_guard lock(Guard());
  ChosenPath() = std::move(path);
}

const NetworkModuleEntries* LoadNetworkModule(const std::string& path, std::string* error) {
  struct Loaded {
    const NetworkModuleEntries* entries = nullptr;
    std::string error;
  };
  static std::map<std::string, Loaded> loaded;
  std::lock_guard lock(Guard());
  auto [it, fresh] = loaded.try_emplace(path);
  Loaded& result = it->second;
  if (fresh) {
    result.error = OpenModule(path, result.entries);
    if (!result.entries)
      std::fprintf(stderr, "qirvo: no network: cannot load %s: %s\n", path.c_str(),
                   result.error.c_str());
  }
  if (error) *error = result.error;
  return result.entries;
}

std::shared_ptr<Network> OpenModuleNetwork(Text probeUrl, std::string path) {
  return std::make_shared<ModuleNetwork>(std::move(probeUrl), std::move(path));
}

std::shared_ptr<const OfflineAnswers> OpenModuleOfflineAnswers(const std::string& dns) {
  if (const NetworkModuleEntries* module = LoadNetworkModule(NetworkModulePath()))
    return module->openOfflineAnswers(dns);
  return std::make_shared<const NoAnswers>();
}

}  // namespace qirvo
