/*
 * Turns drawn pictures into sound and checks the result at three levels: the sample values from
 * BuildWave, the bytes of the WAV and module images, and files on disk opened by outside programs.
 * Picture supplies the input, one column per possible sample, and hands it over as a WavePicture
 * view. The last group writes into a temporary directory, runs python3, sox or openmpt123 through
 * the shell and compares what they print; a test is skipped when its program is not installed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "files/file_bytes.h"
#include "files/sound.h"
#include "../shell/temp_dir.h"

namespace {

// A black picture with columns drawn from the given rows (-1: nothing in that column).
struct Picture {
  int width, height;
  std::vector<uint32_t> pixels;
  // Each column is filled from its top row down to the bottom. A top row of -1 fails the loop test
  // at once, and columns past the end of topRows are not visited, so both stay black.
  Picture(int w, int h, const std::vector<int>& topRows) : width(w), height(h), pixels(size_t(w) * h, 0) {
    for (int x = 0; x < w && x < int(topRows.size()); ++x)
      for (int y = topRows[size_t(x)]; y >= 0 && y < h; ++y) pixels[size_t(y) * w + x] = 0x00FFFFFF;
  }
  // The view points into this object's own pixels, so the Picture must outlive it.
  WavePicture view() const { return {pixels.data(), width, height}; }
};

// Returns standard output and error together, so that a failed check can show the program's
// message. exitCode is left alone if the pipe cannot be opened, which is why callers start it at
// -1; a program ended by a signal also gives -1.
std::string RunCommand(const std::string& command, int& exitCode) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 256> buffer;
  while (fgets(buffer.data(), int(buffer.size()), pipe)) out += buffer.data();
  const int status = pclose(pipe);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

bool HaveProgram(const std::string& name) {
  int code = -1;
  // The shell's own lookup exits with 0 only when it finds the name, so the program itself is not
  // started.
  RunCommand("command -v " + name, code);
  return code == 0;
}

TEST(Wave, ColumnsGiveSamplesByTheirTopPixel) {
  // Column 0 drawn from the top row, 1 empty, 2 only in the bottom row, 3 from the middle.
  const Picture p(4, 100, {0, -1, 99, 50});
  // A sample is 2^exponent * (height - top row) / height. The empty column gives no sample at all
  // rather than a zero, so four columns make three samples and wav[1] belongs to column 2.
  const std::vector<int32_t> wav = BuildWave(p.view(), kWaveExponentFile, {}, 16);
  ASSERT_EQ(wav.size(), 3u);
  EXPECT_EQ(wav[0], 32767);  // 2^15 is one past the largest 16-bit sample
  EXPECT_EQ(wav[1], 328);    // 32768 / 100, rounded
  EXPECT_EQ(wav[2], 16384);
  const std::vector<int32_t> picture = BuildWave(p.view(), kWaveExponentPicture, {}, 16);
  EXPECT_EQ(picture[0], 2048);
  EXPECT_EQ(picture[2], 1024);
  EXPECT_EQ(BuildWave(p.view(), kWaveExponentModule, {}, 8)[0], 8);
}

TEST(Wave, ToneFromHandleOne) {
  const Picture p(3, 10, {9, 9, 9});  // every column 2^15 / 10
  const WaveTone tone{2, 500};        // amplitude 200, step 0.3 per column
  // The phase falls as x grows: the first column has cos(0.9), giving about 3401, and the last
  // cos(0.3), giving about 3468. The tolerance of 1 leaves room for rounding.
  const std::vector<int32_t> v = BuildWave(p.view(), kWaveExponentFile, tone, 16);
  ASSERT_EQ(v.size(), 3u);
  for (int x = 0; x < 3; ++x)
    EXPECT_NEAR(v[size_t(x)], 3276.8 + 200 * std::cos((3 - x) * 0.3), 1.0) << x;
  // A large tone is held at the sample range instead of wrapping to the other sign.
  const std::vector<int32_t> loud = BuildWave(p.view(), kWaveExponentModule, {300, 0}, 8);
  for (int32_t s : loud) EXPECT_EQ(s, 127);
}

TEST(Wave, WavImageHeaderAndSize) {
  std::vector<int> rows(800, 0);
  const Picture p(800, 40, rows);
  const std::vector<uint8_t> image = BuildWavImage(p.view(), kWaveExponentFile, {});
  // 44 header bytes and 800 samples of 2 bytes. The size field at byte 4 leaves out the first 8
  // bytes, hence 1636, and the data size at byte 40 is 1600.
  ASSERT_EQ(image.size(), 1644u);
  const uint8_t* h = image.data();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h), 4), "RIFF");
  EXPECT_EQ(ReadU32LE(h + 4), 1636u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 8), 8), "WAVEfmt ");
  EXPECT_EQ(ReadU32LE(h + 16), 16u);
  EXPECT_EQ(ReadU16LE(h + 20), 1);
  EXPECT_EQ(ReadU16LE(h + 22), 1);
  EXPECT_EQ(ReadU32LE(h + 24), 44100u);
  EXPECT_EQ(ReadU32LE(h + 28), 88200u);
  EXPECT_EQ(ReadU16LE(h + 32), 2);
  EXPECT_EQ(ReadU16LE(h + 34), 16);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 36), 4), "data");
  EXPECT_EQ(ReadU32LE(h + 40), 1600u);
  EXPECT_EQ(WavSamples(image).size(), 800u);
  EXPECT_EQ(WavSamples(image)[799], 32767);

  // An empty picture, or none at all: a valid file with no samples.
  const Picture black(16, 16, {});
  for (WavePicture none : {black.view(), WavePicture{}}) {
    const std::vector<uint8_t> empty = BuildWavImage(none, kWaveExponentFile, {});
    ASSERT_EQ(empty.size(), kWavHeaderBytes);
    EXPECT_EQ(ReadU32LE(empty.data() + 40), 0u);
    EXPECT_EQ(ReadU32LE(empty.data() + 4), 36u);
  }
}

TEST(Wave, ModuleLayout) {
  const Picture p(5, 8, {0, 7, 3, 3, 0});  // five samples: an odd count is padded
  const std::vector<uint8_t> m = BuildModImage(p.view(), {});
  // The header takes 1084 bytes, the single pattern 64 rows * 4 channels * 4 bytes = 1024, and the
  // five samples 6 bytes, since the length is stored in 2-byte words.
  ASSERT_EQ(m.size(), 1084u + 1024u + 6u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data()), 5), std::string("song\0", 5));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 20), 11), "sample name");
  EXPECT_EQ(ReadU16BE(m.data() + 42), 3);  // length in words
  EXPECT_EQ(m[45], 63);                     // volume
  EXPECT_EQ(ReadU16BE(m.data() + 48), 1);   // no loop
  EXPECT_EQ(m[950], 1);
  EXPECT_EQ(m[952], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 1080), 4), "M.K.");
  // Row 2n, channel 1: sample 1 at period 113 + 14 n, volume 32; odd rows stay empty.
  for (int n = 0; n < 32; ++n) {
    // A row is 16 bytes, so 32 * n moves two rows at a time and cell + 16 is the odd row between.
    // In 0x1C the high digit is the sample number and the low digit the effect, C, which sets the
    // volume to the next byte.
    const uint8_t* cell = m.data() + 1084 + 32 * n;
    EXPECT_EQ(ReadU16BE(cell), 113 + 14 * n);
    EXPECT_EQ(cell[2], 0x1C);
    EXPECT_EQ(cell[3], 0x20);
    EXPECT_EQ(ReadU32LE(cell + 16), 0u);
  }
  // Sample data follows the pattern at 1084 + 1024 = 2108, as signed bytes. The top rows 0 and 7
  // of 8 give 8 * 8 / 8 = 8 and 8 * 1 / 8 = 1.
  const int8_t first = int8_t(m[2108]), second = int8_t(m[2109]);
  EXPECT_EQ(first, 8);
  EXPECT_EQ(second, 1);
  // No picture: a module whose sample is empty.
  EXPECT_EQ(BuildModImage(WavePicture{}, {}).size(), 2108u);
}

struct SoundReaders : ::testing::Test {
  TempDir dir;
  Picture picture{300, 64, {}};
  void SetUp() override {
    // The top row is at most 63, so every column has at least its bottom pixel set and yields a
    // sample. That makes the 300 samples the WAV readers must report. The pixels are green, so
    // samples cannot depend on white.
    for (int x = 0; x < 300; ++x)
      for (int y = (x * 7) % 64; y < 64; ++y) picture.pixels[size_t(y) * 300 + x] = 0x0000FF00;
  }
};

TEST_F(SoundReaders, PythonWaveReadsTheWav) {
  if (!HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::string path = dir.file("soundA.wav");
  ASSERT_TRUE(WriteWav(path, picture.view(), {}));
  int code = -1;
  const std::string out = RunCommand("python3 -c \"import wave; w = wave.open('" + path +
                                  "'); print(w.getnchannels(), w.getsampwidth(), w.getframerate(), "
                                  "w.getnframes(), w.getcomptype())\"",
                              code);
  ASSERT_EQ(code, 0) << out;
  // In order: one channel, 2 bytes per sample, the rate, one frame per column, and no compression.
  EXPECT_EQ(out, "1 2 44100 300 NONE\n");
}

TEST_F(SoundReaders, SoxReadsTheWav) {
  if (!HaveProgram("sox")) GTEST_SKIP() << "sox is not installed";
  const std::string path = dir.file("soundA.wav");
  ASSERT_TRUE(WriteWav(path, picture.view(), {}));
  int code = -1;
  const std::string out = RunCommand("sox --i -s '" + path + "'", code);
  ASSERT_EQ(code, 0) << out;
  EXPECT_EQ(out, "300\n");
}

TEST_F(SoundReaders, OpenMptReadsTheModule) {
  if (!HaveProgram("openmpt123")) GTEST_SKIP() << "openmpt123 is not installed";
  const std::string path = dir.file("soundB.mod");
  ASSERT_TRUE(WriteMod(path, picture.view(), {}));
  int code = -1;
  const std::string out = RunCommand("openmpt123 --info '" + path + "'", code);
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("ProTracker MOD (M.K.)"), std::string::npos) << out;
  EXPECT_NE(out.find("Title......: song"), std::string::npos) << out;
  EXPECT_NE(out.find("Channels...: 4"), std::string::npos) << out;
  EXPECT_NE(out.find("Patterns...: 1"), std::string::npos) << out;
  // A zero duration would mean that the player found nothing to play in the pattern.
  EXPECT_EQ(out.find("Duration...: 00:00.000"), std::string::npos) << out;
}

}  // namespace
