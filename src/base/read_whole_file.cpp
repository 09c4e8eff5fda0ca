/*
 * Reads a regular file in one piece and hands it over only once every byte has arrived. One reason
 * pointer steers the work: while it is null the next step runs, and once set the reading ends, the
 * descriptor is closed and the reason goes to the caller. The bytes gather in a separate block, so
 * a failure leaves the caller's image as it was.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/file_io.h"
#include "base/memory_blocks.h"

namespace {

const char* ReadFailureReason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "no such file";
    case EACCES:
    case EPERM: return "permission denied";
    case EISDIR: return "it is a folder";
    default: return std::strerror(error);
  }
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& image, std::string* failure) {
  auto fail = [&](const char* why) {
    if (failure) *failure = why;
    return false;
  };
  // Opening a named pipe for reading waits for a writer; without blocking the open returns at
  // once and the pipe is refused below like any file that is not regular.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(ReadFailureReason(errno));
  struct stat info;
  const char* why = nullptr;
  if (fstat(fd, &info) != 0)
    why = ReadFailureReason(errno);
  else if (S_ISDIR(info.st_mode))
    why = "it is a folder";
  else if (!S_ISREG(info.st_mode))
    why = "it is not a regular file";
  else if (info.st_size == 0)
    why = "the file is empty";
  else if (uint64_t(info.st_size) > UINT32_MAX)
    why = "the file is larger than 4 GiB";
  std::vector<uint8_t> fresh;
  if (!why) {
    AllocateBlock(fresh, size_t(info.st_size));
    size_t done = 0;
    while (done < fresh.size()) {
      const ssize_t got = read(fd, fresh.data() + done, fresh.size() - done);
      // A signal that arrives before any byte was read is no failure, so the same read is
      // repeated.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        why = ReadFailureReason(errno);
        break;
      }
      // The block was sized before reading, so an end of file here means fewer bytes than
      // expected; without this exit the loop would never finish.
      if (got == 0) {
        why = "the file shrank while it was read";
        break;
      }
      done += size_t(got);
    }
  }
  close(fd);
  if (why) return fail(why);
  image.swap(fresh);
  return true;
}
