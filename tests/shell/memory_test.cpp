#include "shell/memory.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "base/platform.h"

TEST(AllocateBlock, FillsWholeWordsWithZeroOrMinusOneOnly) {
  std::vector<uint8_t> block;
  AllocateBlock(block, 102, -1);
  ASSERT_EQ(block.size(), 102u);
  for (size_t i = 0; i < 100; ++i) ASSERT_EQ(block[i], 0xFF) << i;  // 25 whole words
  EXPECT_EQ(block[100], 0);  // the partial word stays as allocated
  EXPECT_EQ(block[101], 0);

  AllocateBlock(block, 100, 7);  // not a fill value: the block comes zero-filled
  ASSERT_EQ(block.size(), 100u);
  for (uint8_t b : block) ASSERT_EQ(b, 0);

  std::vector<int32_t> words(5, 9);
  AllocateBlock(words, 10, 0);  // rounded up to whole elements, old content gone
  ASSERT_EQ(words.size(), 3u);
  for (int32_t w : words) EXPECT_EQ(w, 0);
}

TEST(AllocateBlock, ReleaseGivesTheMemoryBack) {
  std::vector<float> block;
  ReleaseBlock(block);  // an empty block is fine
  AllocateBlock(block, 4096, -1);
  ReleaseBlock(block);
  EXPECT_EQ(block.capacity(), 0u);
}

TEST(GuardMemory, ExhaustedMemoryShowsTheMessageAndEndsWithAnError) {
  std::string shown;
  Platform p;
  p.showMessage = [&](const char* text) { shown = text; };
  EXPECT_EQ(GuardMemory(&p, [] { return 0; }), 0);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(GuardMemory(&p, []() -> int { throw std::bad_alloc(); }), kMemoryFailExitCode);
  EXPECT_EQ(shown, "Memory fail.");
  EXPECT_NE(kMemoryFailExitCode, 0);

  testing::internal::CaptureStderr();  // no platform: the message goes to standard error
  EXPECT_EQ(GuardMemory(nullptr, []() -> int { throw std::bad_alloc(); }), kMemoryFailExitCode);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Memory fail.\n");
}
