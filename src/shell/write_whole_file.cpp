/*
 * Replaces a file's contents with one buffer, continuing after partial or interrupted writes.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "shell/file_io.h"

bool WriteWholeFile(const std::string& name, const void* data, size_t size) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += size_t(put);
  }
  // close comes first so the descriptor is released even after a failed write.
  return close(fd) == 0 && done == size;
}
