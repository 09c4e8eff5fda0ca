/*
 * Reads a file into a fresh block and swaps it into `image` only when every byte has arrived, so a
 * failure leaves the caller's old image whole.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "shell/file_io.h"
#include "shell/memory.h"

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& image) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  // Directories, devices and empty files fail here. The upper limit lets OpenAndReadFile store the
  // size in 32 bits.
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
            uint64_t(info.st_size) <= UINT32_MAX;
  std::vector<uint8_t> fresh;
  if (ok) {
    AllocateBlock(fresh, size_t(info.st_size));
    size_t done = 0;
    // read may deliver less than asked, so the loop goes on from `done`.
    while (done < fresh.size()) {
      const ssize_t got = read(fd, fresh.data() + done, fresh.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // an error, or the file shrank while we read it
      done += size_t(got);
    }
    ok = done == fresh.size();
  }
  close(fd);
  if (ok) image.swap(fresh);
  return ok;
}
