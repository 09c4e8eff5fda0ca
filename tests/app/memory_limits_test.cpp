// Big and lying files under a low address-space limit (what `ulimit -v` sets): running out of
// memory ends `info` with "Memory fail." on one line and a non-zero exit; files that claim huge
// counts without the bytes for them are refused as broken without trying to allocate for them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../shell/temp_dir.h"
#include "app/commands.h"
#include "shell/memory.h"

namespace {

struct LimitedRun {
  int exitCode = -1;
  std::string err;
};

// Bytes of address space the process holds now (VmSize).
size_t AddressSpaceBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * size_t(sysconf(_SC_PAGESIZE));
}

// Runs `quarnel info PATH` as main does, in a child process whose address space may grow by
// `headroom` bytes beyond what it inherits (RLIMIT_AS, as `ulimit -v`). Standard error is kept.
LimitedRun InfoWithLimit(const std::string& path, size_t headroom) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], 2);
    std::freopen("/dev/null", "w", stdout);
    const rlimit limit{AddressSpaceBytes() + headroom, AddressSpaceBytes() + headroom};
    setrlimit(RLIMIT_AS, &limit);
    std::string command = "info", file = path;
    char* argv[] = {command.data(), file.data(), nullptr};
    const int code = GuardMemory(nullptr, [&] { return RunInfo(2, argv); });
    std::fflush(stderr);
    _exit(code);
  }
  close(pipeFds[1]);
  LimitedRun run;
  char buffer[256];
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, size_t(got));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct MemoryLimits : ::testing::Test {
  TempDir dir;

  // A binary PLY whose header says `vertices` and `faces` and which then holds the records of
  // a rings x sides grid (or fewer bytes, for the lying files).
  std::string WritePly(const std::string& name, const std::string& vertices, const std::string& faces,
                       int rings, int sides) {
    const std::string path = dir.file(name);
    std::ofstream out(path, std::ios::binary);
    out << "ply\nformat binary_little_endian 1.0\nelement vertex " << vertices
        << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << faces
        << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < sides; ++j) {
        const float p[3] = {float(i), float(j), std::sin(float(i + j))};
        out.write(reinterpret_cast<const char*>(p), sizeof p);
      }
    for (int i = 0; i + 1 < rings; ++i)
      for (int j = 0; j + 1 < sides; ++j) {
        const int32_t a = i * sides + j, b = a + 1, c = a + sides, d = c + 1;
        const int32_t tris[2][3] = {{a, c, d}, {a, d, b}};
        for (const auto& t : tris) {
          out.put(3);
          out.write(reinterpret_cast<const char*>(t), sizeof t);
        }
      }
    return path;
  }
};

TEST_F(MemoryLimits, RunningOutOfMemoryIsMemoryFail) {
  // 320 x 320 vertices, 203k faces: a 3.9 MB file whose mesh needs several times that.
  const int rings = 320, sides = 320;
  const int faces = 2 * (rings - 1) * (sides - 1);
  const std::string path =
      WritePly("grid.ply", std::to_string(rings * sides), std::to_string(faces), rings, sides);
  const size_t fileBytes = std::filesystem::file_size(path);
  const LimitedRun starved = InfoWithLimit(path, 2 * fileBytes + (size_t(6) << 20));
  EXPECT_EQ(starved.exitCode, kMemoryFailExitCode);
  EXPECT_EQ(starved.err, std::string(kMemoryFailText) + "\n");
  // The same file with room to spare loads, so the failure above was the limit.
  const LimitedRun roomy = InfoWithLimit(path, size_t(512) << 20);
  EXPECT_EQ(roomy.exitCode, 0) << roomy.err;
}

TEST_F(MemoryLimits, HugeClaimedCountsAreRefusedWithoutAllocating) {
  struct Case {
    const char *name, *vertices, *faces;
  } cases[] = {
      {"short.ply", "2000000000", "2000000000"},   // counts the file is far too short for
      {"wrapping.ply", "4294967297", "12"},        // 2^32 + 1: would wrap to 1 in 32 bits
      {"negative.ply", "-5", "12"},
      {"face_overflow.ply", "16", "9223372036854775807"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WritePly(c.name, c.vertices, c.faces, 4, 4);
    // 32 MB of room: any attempt to allocate for the claimed counts would end in "Memory fail.".
    const LimitedRun run = InfoWithLimit(path, size_t(32) << 20);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.find(kMemoryFailText), std::string::npos) << run.err;
  }
}

}  // namespace
