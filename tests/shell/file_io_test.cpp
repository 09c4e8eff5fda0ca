/*
 * Checks that whole files are written and read back byte for byte, and that a failed read or write
 * is reported through the result.
 */
#include "shell/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"


TEST(WholeFile, WriteThenReadGivesTheSameBytesAndReplacesOldContent) {
  TempDir dir;
  const std::string name = dir.file("a.bin");
  // Longer than the five bytes written next, so a leftover tail would show up in the comparison.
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
  // A missing file, an empty one, a directory and an empty sample: a read that yields no bytes
  // counts as a failure and must leave the caller's old image alone.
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
  EXPECT_EQ(image[0], 'M');
  EXPECT_EQ(image[1], 'M');
}

TEST(WholeFile, WriteIntoAMissingDirectoryReportsFailure) {
  EXPECT_FALSE(WriteWholeFile("/nonexistent-dir/x.stl", "abc", 3));
}
