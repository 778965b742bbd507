// SPDX-License-Identifier: MIT
// A data file held read-only: mapped, its pages shared with every other reader of the file
// and costing no private memory; or, where that is cheap, read into memory of its own, so
// that another program rewriting the file in place (cp over it) cannot pull the pages from
// under a reader, which would die of SIGBUS or read a structure it never checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qirvo {

class MappedFile {
 public:
  enum class Hold {
    kShared,   // mapped, whatever its size
    kOwnCopy,  // copied when at most kLargestCopy bytes, else mapped
  };
  static constexpr size_t kLargestCopy = size_t{64} << 20;

  // Throws DatabaseError naming the file: missing, unreadable, empty, not a regular file
  // (a FIFO or a device would block or never end), or changed while it was copied.
  explicit MappedFile(std::string path, Hold hold = Hold::kShared);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&&) = delete;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const uint8_t> Bytes() const { return {data_, size_}; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace qirvo
