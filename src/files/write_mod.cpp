#include <cstring>

#include "files/sound.h"
#include "base/file_io.h"

namespace {

constexpr size_t kSampleRecords = 20;     // 31 records of 30 bytes follow the title
constexpr size_t kSongLength = 950;
constexpr size_t kOrderTable = 952;
constexpr size_t kSignature = 1080;
constexpr size_t kPatterns = 1084;
constexpr size_t kPatternBytes = 64 * 4 * 4;  // rows x channels x cell bytes
constexpr size_t kSampleData = kPatterns + kPatternBytes;
constexpr int kNotes = 32;

void WriteU16BE(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

}  // namespace

std::vector<uint8_t> BuildModImage(WavePicture picture, WaveTone tone) {
  std::vector<int32_t> wave = BuildWave(picture, kWaveExponentModule, tone, 8);
  // A sample holds at most 65535 words.
  if (wave.size() > 2 * 65535) wave.resize(2 * 65535);
  const size_t sampleBytes = (wave.size() + 1) / 2 * 2;
  std::vector<uint8_t> image(kSampleData + sampleBytes, 0);
  uint8_t* m = image.data();
  std::memcpy(m, "song", 4);

  for (size_t s = 0; s < 31; ++s) {
    uint8_t* record = m + kSampleRecords + 30 * s;
    WriteU16BE(record + 28, 1);  // repeat length 1 word: no loop
  }
  uint8_t* first = m + kSampleRecords;
  std::memcpy(first, "sample name", 11);
  WriteU16BE(first + 22, uint32_t(sampleBytes / 2));
  first[24] = 0;   // finetune
  first[25] = 63;  // volume

  m[kSongLength] = 1;
  m[kSongLength + 1] = 127;
  m[kOrderTable] = 0;  // the one pattern
  std::memcpy(m + kSignature, "M.K.", 4);

  // Channel 1 of every second row: sample 1 at period 113 + 14 n, effect C (set volume) 32.
  for (int n = 0; n < kNotes; ++n) {
    const uint32_t period = 113 + 14 * uint32_t(n);
    uint8_t* cell = m + kPatterns + size_t(2 * n) * 16;
    cell[0] = uint8_t(period >> 8);
    cell[1] = uint8_t(period);
    cell[2] = 0x1C;
    cell[3] = 0x20;
  }
  for (size_t i = 0; i < wave.size(); ++i) m[kSampleData + i] = uint8_t(int8_t(wave[i]));
  return image;
}

bool WriteMod(const std::string& name, WavePicture picture, WaveTone tone, std::string* failure) {
  const std::vector<uint8_t> image = BuildModImage(picture, tone);
  return WriteWholeFile(name, image.data(), image.size(), failure);
}
