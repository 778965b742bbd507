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

}  // namespace

MappedFile::MappedFile(std::string path) : path_(std::move(path)) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const Descriptor file{::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) Fail(path_, std::strerror(errno));
  struct stat about {};
  if (::fstat(file.fd, &about) != 0) Fail(path_, std::strerror(errno));
  if (!S_ISREG(about.st_mode)) Fail(path_, "not a regular file");
  if (about.st_size == 0) Fail(path_, "the file is empty");
  size_ = static_cast<size_t>(about.st_size);
  void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, file.fd, 0);
  if (mapped == MAP_FAILED) Fail(path_, std::strerror(errno));
  data_ = static_cast<const uint8_t*>(mapped);
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : path_(std::move(other.path_)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

}  // namespace qirvo
