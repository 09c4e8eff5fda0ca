#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/file_io.h"

namespace {

void SetFailure(std::string* failure, const char* text) {
  if (failure) *failure = text;
}

// The folder part of a path ("." for a plain name) and the name part.
void SplitPath(const std::string& path, std::string& folder, std::string& base) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    base = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

// Where the bytes really go: a symbolic link keeps pointing at its file, which is replaced.
std::string ResolveTarget(const std::string& name) {
  struct stat link;
  if (lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return name;
  char resolved[PATH_MAX];
  return realpath(name.c_str(), resolved) ? std::string(resolved) : name;
}

// Refuses names that cannot become a regular file. `existing` tells whether a file is there;
// `mode` then holds its permission bits.
bool TargetUsable(const std::string& target, bool& existing, mode_t& mode, std::string* failure) {
  struct stat info;
  existing = stat(target.c_str(), &info) == 0;
  if (!existing) {
    if (errno == ENOENT) return true;  // a new file; the folder is checked when it is created
    SetFailure(failure, WriteFailureReason(errno));
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    SetFailure(failure, "it is a folder");
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    SetFailure(failure, "it is not a regular file");
    return false;
  }
  mode = info.st_mode & 07777;
  return true;
}

// Where and how a write lands.
struct Target {
  std::string path, folder, base;
  bool existing = false;
  mode_t mode = 0666;
};

bool PrepareTarget(const std::string& name, Target& t, std::string* failure) {
  t.path = ResolveTarget(name);
  if (!TargetUsable(t.path, t.existing, t.mode, failure)) return false;
  SplitPath(t.path, t.folder, t.base);
  if (t.base.empty()) {
    SetFailure(failure, "it is a folder");
    return false;
  }
  return true;
}

}  // namespace

const char* WriteFailureReason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "no such folder";
    case EACCES:
    case EPERM: return "permission denied";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EFBIG: return "the file would pass the file-size limit";
    case EROFS: return "the folder is on a read-only file system";
    case EISDIR: return "it is a folder";
    case ENAMETOOLONG: return "the name is too long";
    default: return std::strerror(error);
  }
}

bool CheckWritable(const std::string& name, std::string* failure) {
  Target t;
  if (!PrepareTarget(name, t, failure)) return false;
  struct stat info;
  if (stat(t.folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    SetFailure(failure, "no such folder");
    return false;
  }
  if (access(t.folder.c_str(), W_OK) != 0) {
    SetFailure(failure, WriteFailureReason(errno));
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The bytes go to a new file beside the target, which replaces the target only once every byte
// has reached the disk: a full disk, a file-size limit or a crash leaves the old file whole.
bool WriteWholeFile(const std::string& name, const void* data, size_t size, std::string* failure) {
  // Passing the file-size limit would otherwise end the process with a signal instead of
  // failing the write.
  static const bool kIgnoreSizeSignal = (signal(SIGXFSZ, SIG_IGN), true);
  (void)kIgnoreSizeSignal;

  Target t;
  if (!PrepareTarget(name, t, failure)) return false;

  static std::atomic<unsigned> serial{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = (t.folder == "/" ? "" : t.folder) + "/." + t.base + "." + std::to_string(getpid()) + "." +
                std::to_string(serial++) + ".tmp";
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, t.existing ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetFailure(failure, WriteFailureReason(errno));
    return false;
  }
  // A replaced file keeps its permissions.
  if (t.existing) fchmod(fd, t.mode);

  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  int error = 0;
  while (done < size) {
    const ssize_t put = write(fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      error = errno;
      break;
    }
    if (put == 0) {
      error = ENOSPC;
      break;
    }
    done += size_t(put);
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), t.path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    SetFailure(failure, WriteFailureReason(error));
    return false;
  }
  return true;
}
