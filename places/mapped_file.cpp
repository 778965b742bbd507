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

// All `size` bytes of `fd` into new private memory, made read-only; nullptr (with errno or
// EAGAIN for a file that changed size meanwhile) when they cannot be had.
void* CopyOf(int fd, size_t size) {
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pread(fd, static_cast<char*>(memory) + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  char extra = 0;
  if (done != size || ::pread(fd, &extra, 1, static_cast<off_t>(size)) != 0 ||
      ::mprotect(memory, size, PROT_READ) != 0) {
    const int saved = done != size ? (errno ? errno : EAGAIN) : EAGAIN;
    ::munmap(memory, size);
    errno = saved;
    return nullptr;
  }
  return memory;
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
  void* held = nullptr;
  if (hold == Hold::kOwnCopy && size_ <= kLargestCopy) {
    errno = 0;
    held = CopyOf(file.fd, size_);
    if (!held) Fail(path_, errno == EAGAIN ? "changed while it was read" : std::strerror(errno));
  } else {
    held = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, file.fd, 0);
    if (held == MAP_FAILED) Fail(path_, std::strerror(errno));
  }
  data_ = static_cast<const uint8_t*>(held);
  mappedSize_ = size_;
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(const_cast<uint8_t*>(data_), mappedSize_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : path_(std::move(other.path_)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mappedSize_(std::exchange(other.mappedSize_, 0)) {}

}  // namespace qirvo
