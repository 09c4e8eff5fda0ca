/*
 * Exercises whole-file reading and writing on the real file system: round trips, refused paths and
 * the reason text that goes with a failure. Tests that create files do so in a TempDir of their
 * own, and some count its entries afterwards, so a leftover temporary file shows up as one entry
 * too many. Pipes, file modes and a size limit are set up with POSIX calls to provoke the
 * failures.
 */
#include "base/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "../shell/temp_dir.h"


TEST(WholeFile, WriteThenReadGivesTheSameBytesAndReplacesOldContent) {
  TempDir dir;
  const std::string name = dir.file("a.bin");
  // The old content is longer (16 bytes against 5), so a write that only overwrote the start would
  // leave a tail and fail the comparison.
  ASSERT_TRUE(WriteWholeFile(name, "long old content", 16));
  const uint8_t bytes[] = {0, 1, 2, 255, 77};
  ASSERT_TRUE(WriteWholeFile(name, bytes, sizeof bytes));
  std::vector<uint8_t> image;
  ASSERT_TRUE(ReadWholeFile(name, image));
  EXPECT_EQ(image, std::vector<uint8_t>(bytes, bytes + sizeof bytes));
}

TEST(WholeFile, UnreadableFilesLeaveTheImageUntouched) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir.file("empty.ply"), "", 0));
  const std::vector<uint8_t> before = {9, 9, 9};
  for (const std::string& path : {dir.file("missing.3ds"), dir.file("empty.ply"), dir.path.string(),
                                  std::string(QUARNEL_TEST_DATA "/models/invalid/empty.3ds")}) {
    std::vector<uint8_t> image = before;
    EXPECT_FALSE(ReadWholeFile(path, image)) << path;
    EXPECT_EQ(image, before) << path;
  }
}

TEST(WholeFile, ReadsARealSampleFile) {
  const std::string path = QUARNEL_TEST_DATA "/models/3ds/RotatingCube.3DS";
  std::vector<uint8_t> image;
  ASSERT_TRUE(ReadWholeFile(path, image));
  EXPECT_EQ(image.size(), std::filesystem::file_size(path));
  // Indexing is in bounds: an empty file counts as a failed read, which the assertion above stops
  // at.
  EXPECT_EQ(image[0], 'M');
  EXPECT_EQ(image[1], 'M');
}

TEST(WholeFile, WriteIntoAMissingDirectoryReportsFailure) {
  EXPECT_FALSE(WriteWholeFile("/nonexistent-dir/x.stl", "abc", 3));
}

namespace {

// Hidden files count too, but subfolders are not entered.
size_t EntriesIn(const std::filesystem::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

// A failed read gives an empty string, which can't match the non-empty text the callers expect.
std::string Content(const std::string& path) {
  std::vector<uint8_t> image;
  if (!ReadWholeFile(path, image)) return "";
  return std::string(image.begin(), image.end());
}

}  // namespace

TEST(WholeFile, AWriteThatRunsOutOfRoomLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string name = dir.write("out.asc", "a good file");
  // A child process with a 4 KiB file-size limit stands in for a full disk.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<uint8_t> big(100000, 'x');
    std::string failure;
    const bool written = WriteWholeFile(name, big.data(), big.size(), &failure);
    // The exit code carries the verdict, since an expectation failing in the child would not reach
    // the parent. _exit also keeps the child from running destructors on its copy of `dir` or
    // going on with further tests.
    _exit(!written && failure == "the file would pass the file-size limit" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Writing past the limit raises SIGXFSZ, which kills a process by default; a child that died of
  // it fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should fail and say why";
  EXPECT_EQ(Content(name), "a good file");
  EXPECT_EQ(EntriesIn(dir.path), 1u) << "no temporary file is left behind";
}

TEST(WholeFile, AReplacedFileKeepsItsPermissionsAndNoTemporaryStays) {
  TempDir dir;
  const std::string name = dir.write("keep.ply", "old");
  chmod(name.c_str(), 0640);
  ASSERT_TRUE(WriteWholeFile(name, "new content", 11));
  EXPECT_EQ(Content(name), "new content");
  struct stat info;
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  // The mask drops the file-type bits: 0100640 & 07777 is 0640.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(EntriesIn(dir.path), 1u);
}

TEST(WholeFile, FailuresSayTheirCause) {
  TempDir dir;
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string name;
    const char* reason;
  };
  const Case cases[] = {
      {"/nonexistent-dir/x.stl", "no such folder"},
      {dir.path.string(), "it is a folder"},
      {pipe, "it is not a regular file"},
  };
  for (const Case& c : cases) {
    std::string failure;
    EXPECT_FALSE(WriteWholeFile(c.name, "abc", 3, &failure)) << c.name;
    EXPECT_EQ(failure, c.reason) << c.name;
    // Without this, the text left by WriteWholeFile could pass for CheckWritable's.
    failure.clear();
    EXPECT_FALSE(CheckWritable(c.name, &failure)) << c.name;
    EXPECT_EQ(failure, c.reason) << c.name;
  }
  EXPECT_TRUE(CheckWritable(dir.file("new.stl")));
  // The one entry is the pipe; the locked folder must be made after this count.
  EXPECT_EQ(EntriesIn(dir.path), 1u) << "checking creates nothing";
  if (geteuid() != 0) {  // the superuser may write anywhere
    const std::string locked = dir.file("locked");
    std::filesystem::create_directory(locked);
    chmod(locked.c_str(), 0500);
    std::string failure;
    EXPECT_FALSE(WriteWholeFile(locked + "/x.stl", "abc", 3, &failure));
    EXPECT_EQ(failure, "permission denied");
  }
}

// Opening a pipe for reading normally blocks until a writer appears, so a missing check would hang
// this test.
TEST(WholeFile, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
  TempDir dir;
  const std::string pipe = dir.file("pipe.ply");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::vector<uint8_t> image = {1};
  std::string failure;
  EXPECT_FALSE(ReadWholeFile(pipe, image, &failure));
  EXPECT_EQ(failure, "it is not a regular file");
  EXPECT_EQ(image, std::vector<uint8_t>{1});
  // `failure` still holds the pipe's reason, so this also shows that the text is replaced, not
  // appended to.
  EXPECT_FALSE(ReadWholeFile(dir.file("missing.ply"), image, &failure));
  EXPECT_EQ(failure, "no such file");
}
