// SPDX-License-Identifier: MIT
#include "places/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "places/database_error.h"

namespace qirvo {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw DatabaseError(path + ": " + why);
}

// Closes the descriptor on every way out; the mapping outlives it.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads all `size` bytes of `fd` into `memory`; empty, or why not.
std::string ReadAll(int fd, char* memory, size_t size) {
  // Each read starts at the offset `done` rather than the descriptor's position, so a short read
  // simply resumes where it stopped.
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pread(fd, memory + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    // Zero before `size` bytes means the file shrank after fstat measured it.
    if (n == 0) return "changed while it was read";
    done += static_cast<size_t>(n);
  }
  // One byte read at offset `size` must report end of file; any other result, such as a byte
  // because the file grew, is treated as a change.
  char extra = 0;
  return ::pread(fd, &extra, 1, static_cast<off_t>(size)) == 0 ? "" : "changed while it was read";
}

}  // namespace

MappedFile::MappedFile(std::string path, Hold hold) : path_(std::move(path)) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const Descriptor file{::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) Fail(path_, std::strerror(errno));
  struct stat about {};
  if (::fstat(file.fd, &about) != 0) Fail(path_, std::strerror(errno));
  if (!S_ISREG(about.st_mode)) Fail(path_, "not a regular file");
  if (about.st_size == 0) Fail(path_, "the file is empty");
  size_ = static_cast<size_t>(about.st_size);
  // A 100 MiB file asked for as kOwnCopy exceeds the 64 MiB kLargestCopy, so it is mapped shared
  // instead.
  const bool copy = hold == Hold::kOwnCopy && size_ <= kLargestCopy;
  // The copy is an anonymous writable mapping with its pages populated up front; ReadAll fills it
  // and mprotect then makes it read-only.
  void* held = copy ? ::mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0)
                    : ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, file.fd, 0);
  if (held == MAP_FAILED) Fail(path_, std::strerror(errno));
  if (copy) {
    std::string why = ReadAll(file.fd, static_cast<char*>(held), size_);
    if (why.empty() && ::mprotect(held, size_, PROT_READ) != 0) why = std::strerror(errno);
    if (!why.empty()) {
      ::munmap(held, size_);
      Fail(path_, why);
    }
  }
  // data_ is set only after every check has passed, so a failed constructor leaves nothing held.
  data_ = static_cast<const uint8_t*>(held);
}

MappedFile::~MappedFile() {
  // A moved-from object has a null data_ and unmaps nothing.
  if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : path_(std::move(other.path_)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

}  // namespace qirvo
