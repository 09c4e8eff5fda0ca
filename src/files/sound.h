// Sound from the picture: every column of the view that holds a drawn pixel gives one sample,
// the higher its topmost drawn pixel the larger, plus an optional cosine tone set with the
// square editor's handle 1. Written as a 16-bit mono 44100 Hz WAV file or as a four-channel
// ProTracker ("M.K.") module that plays the wave as its sample.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The tone: handle 1's offset from its rest position, in panel pixels. Amplitude 100 x dx; the
// step per column 0.0006 x dy (dy = 0 counts as 1).
struct WaveTone {
  int dx = 0, dy = 0;
};

// The view picture the wave is taken from (32-bit pixels, rows top first).
struct WavePicture {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;
};

// Exponents: 2^(e - 5) is the value of a column drawn up to its top row.
constexpr int kWaveExponentPicture = 16;  // "draw wave"
constexpr int kWaveExponentFile = 20;     // the saved WAV file
constexpr int kWaveExponentModule = 8;    // the module's 8-bit sample

constexpr size_t kWavHeaderBytes = 44;

// One value per drawn column, left to right: (height - r) / height x 2^(e - 5) plus the tone
// 100 dx cos((width - x) f), with r the column's topmost non-zero row, rounded and limited to
// the range of a `bits`-bit sample (values beyond it would wrap into the opposite sign).
std::vector<int32_t> BuildWave(WavePicture picture, int exponent, WaveTone tone, int bits);

// A WAV image of the picture's wave: the 44-byte header and one 16-bit sample per drawn column.
std::vector<uint8_t> BuildWavImage(WavePicture picture, int exponent, WaveTone tone);

// The samples of a WAV image built above (none for an image shorter than its header).
std::span<const int16_t> WavSamples(const std::vector<uint8_t>& image);

// The module image: title "song", sample 1 the picture's 8-bit wave (no loop, volume 63), one
// pattern in which channel 1 plays the sample on every second row at the periods 113 + 14 n
// (n = 0..31) with volume 32.
std::vector<uint8_t> BuildModImage(WavePicture picture, WaveTone tone);

// "process save" of the sound formats: the image of the current picture written under `name`.
// Return whether every byte was written; `failure`, when given, then says why.
bool WriteWav(const std::string& name, WavePicture picture, WaveTone tone, std::string* failure = nullptr);
bool WriteMod(const std::string& name, WavePicture picture, WaveTone tone, std::string* failure = nullptr);
