// Screen layout and the view-sized buffers that every frame draws into.
#pragma once

#include <cstdint>
#include <vector>

struct Layout {
  int clientWidth = 0, clientHeight = 0;  // multiples of 4
  int viewWidth = 0, viewHeight = 0;      // multiples of 8; the row pitch of every view buffer
  int viewCentreX = 0, viewCentreY = 0;
  int panelWidth = 400;                   // 400, or 600 for the large menu layout
  int squareTop = 590;                    // panel row where the square editor begins
  int16_t mouseClampMin[2] = {6, 6};
  int16_t mouseClampMax[2] = {0, 0};
  float areaRect[4] = {7, 7, 0, 0};       // corner A (x, y), corner B (x, y) in view pixels
};

constexpr float kEmptyDepth = 60000.1f;

// The status strip drawn over the top of the window.
constexpr int kStatusBarWidth = 500;
constexpr int kStatusBarHeight = 30;

// With n = viewWidth * viewHeight; each buffer keeps the spare room the drawing code relies on.
struct ViewBuffers {
  std::vector<uint32_t> viewBuffer;    // 0x00RRGGBB, top row first
  std::vector<uint32_t> scratchImage;
  std::vector<uint32_t> layerLists;
  std::vector<int32_t> pickBuffer;     // pick value per pixel, -1 for none
  std::vector<float> depthBuffer;      // room for four depths per pixel; smaller is nearer
  std::vector<uint8_t> layerCounts;
  std::vector<uint8_t> handleMarks;    // two bits per pixel
  std::vector<uint8_t> shadowMask;     // one bit per pixel
};
