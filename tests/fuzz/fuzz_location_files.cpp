// SPDX-License-Identifier: MIT
// The location file readers on any bytes: a file is refused with DatabaseError or opened,
// and an opened one answers every address without reading outside itself.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "places/database_error.h"
#include "places/open_place_file.h"

namespace {

const char* const kAddresses[] = {
    "0.0.0.0",         "1.0.0.1", "8.8.8.8",      "114.114.114.114",
    "255.255.255.255", "::",      "2400:3200::1", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = ::memfd_create("location", MFD_CLOEXEC);
  if (fd < 0) return 0;
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  try {
    const auto reader = qirvo::OpenPlaceReader("/proc/self/fd/" + std::to_string(fd));
    for (const char* text : kAddresses) {
      try {
        reader->Find(*qirvo::ParseAddress(text));
      } catch (const qirvo::DatabaseError&) {
        // a damaged record is reported, which is all a reader may do
      }
    }
  } catch (const qirvo::DatabaseError&) {
  }
  ::close(fd);
  return 0;
}
