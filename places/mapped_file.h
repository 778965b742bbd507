// SPDX-License-Identifier: MIT
// A data file mapped read-only: its pages are shared with every other reader of the file
// and cost no private memory, whatever its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qirvo {

class MappedFile {
 public:
  // Throws DatabaseError naming the file: missing, unreadable, empty, or not a regular file
  // (a FIFO or a device would block or never end).
  explicit MappedFile(std::string path);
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
