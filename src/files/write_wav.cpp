#include <cstring>

#include "files/file_bytes.h"
#include "files/sound.h"
#include "base/file_io.h"

std::vector<uint8_t> BuildWavImage(WavePicture picture, int exponent, WaveTone tone) {
  const std::vector<int32_t> values = BuildWave(picture, exponent, tone, 16);
  const size_t size = kWavHeaderBytes + 2 * values.size();
  std::vector<uint8_t> image(size);
  uint8_t* h = image.data();
  std::memcpy(h, "RIFF", 4);
  WriteU32LE(h + 4, uint32_t(size - 8));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  WriteU32LE(h + 16, 16);
  WriteU16LE(h + 20, 1);      // PCM
  WriteU16LE(h + 22, 1);      // mono
  WriteU32LE(h + 24, 44100);  // samples per second
  WriteU32LE(h + 28, 88200);  // bytes per second
  WriteU16LE(h + 32, 2);      // bytes per sample frame
  WriteU16LE(h + 34, 16);     // bits per sample
  std::memcpy(h + 36, "data", 4);
  WriteU32LE(h + 40, uint32_t(size - kWavHeaderBytes));
  for (size_t i = 0; i < values.size(); ++i) WriteU16LE(h + kWavHeaderBytes + 2 * i, uint32_t(values[i]));
  return image;
}

std::span<const int16_t> WavSamples(const std::vector<uint8_t>& image) {
  if (image.size() < kWavHeaderBytes) return {};
  // The image is a vector of bytes; its samples start 44 bytes in, which keeps them aligned.
  return {reinterpret_cast<const int16_t*>(image.data() + kWavHeaderBytes),
          (image.size() - kWavHeaderBytes) / 2};
}

bool WriteWav(const std::string& name, WavePicture picture, WaveTone tone, std::string* failure) {
  const std::vector<uint8_t> image = BuildWavImage(picture, kWaveExponentFile, tone);
  return WriteWholeFile(name, image.data(), image.size(), failure);
}
