// Screen layout and the view-sized buffers that every frame draws into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Positions of the nine square-editor handles (panel pixels relative to the square's top-left
// corner), in word order as the square editor reads them.
constexpr int kHandleWords = 17;
constexpr int16_t kHandleDefaults400[kHandleWords] = {200, 200, 200, 0,   200, 390, 20,  212, 200,
                                                      20,  200, 188, 200, 224, 200, 376, 200};
constexpr int16_t kHandleDefaults600[kHandleWords] = {300, 200, 200, 16,  200, 592, 20,  312, 200,
                                                      24,  200, 288, 200, 324, 200, 580, 200};

struct Layout {
  int clientWidth = 0, clientHeight = 0;  // multiples of 4
  int viewWidth = 0, viewHeight = 0;      // multiples of 8; the row pitch of every view buffer
  int viewCentreX = 0, viewCentreY = 0;
  int panelWidth = 400;                   // 400, or 600 for the large menu layout
  int squareTop = 590;                    // panel row where the square editor begins
  int16_t mouseClampMin[2] = {6, 6};
  int16_t mouseClampMax[2] = {0, 0};
  float areaRect[4] = {7, 7, 0, 0};       // corner A (x, y), corner B (x, y) in view pixels
  int16_t handleDefaults[kHandleWords] = {200, 200, 200, 0,   200, 390, 20,  212, 200,
                                          20,  200, 188, 200, 224, 200, 376, 200};
  int16_t handlePositions[kHandleWords] = {};
};

constexpr float kEmptyDepth = 60000.1f;

// The status strip drawn over the top of the window.
constexpr int kStatusBarWidth = 500;
constexpr int kStatusBarHeight = 30;

// The smallest client size the layout works with: a smaller (or minimised) window is laid out
// as if it had this size, so the view never becomes empty or negative.
constexpr int kMinimumClientWidth = 640;
constexpr int kMinimumClientHeight = 440;

// The view is shown this many client rows down: client row y is view row y - 30.
constexpr int kViewTop = 30;

// The plain fills a frame starts with, over its first `pixels` pixels: the view with
// `background`, the depths with kEmptyDepth (one per pixel) and the pick values with -1.
struct PlainFills {
  size_t pixels = 0;
  bool view = false, depth = false, pick = false;
  uint32_t background = 0;
};

// The colour modes without a planar shadow draw the view in up to this many strips of rows,
// taken in turn by whichever of the frame's threads is free (render/face_jobs.h).
constexpr int kMostColourStrips = 8;

// A face a colour strip puts off until its other faces are drawn (render/split_drawing.h): its
// number, the nearest depth any of its pixels can have, and the first and last row and column
// of the strip's 8 x 8 tiles it can draw in (rows counted from the strip's first).
struct DeferredFace {
  int32_t face;
  float nearest;
  uint16_t tileRow0, tileRow1, tileColumn0, tileColumn1;
};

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

  // Spares of the view, pick and depth buffers, filled while the last frame is being shown
  // (spare_buffers.h) and swapped in by the next frame in place of filling the buffer itself.
  // Empty until first filled; `spareFills` says what they hold, `lastFills` which plain fills
  // the last frame made.
  std::vector<uint32_t> spareView;
  std::vector<int32_t> sparePick;
  std::vector<float> spareDepth;
  PlainFills spareFills, lastFills;

  // The later half of a large object's faces draws into these while the earlier half draws
  // into the view (DrawColourFaces); between frames every pixel holds kLaterUnwritten and
  // kEmptyDepth again. Empty until a frame first needs them. `laterRows` are the rows the later
  // half may have written (first .. last - 1).
  std::vector<uint32_t> laterView;
  std::vector<float> laterDepth;
  bool laterClean = false;
  int32_t laterRows[2] = {0, 0};
  // The first face of the later half (outside 1 .. faces - 1: half the faces), moved each frame
  // toward the face that gives both halves the same work, and the processor time each half's
  // job took last.
  int32_t laterFirstFace = 0;
  double halfSeconds[2] = {};

  // The colour modes' strips of rows: their count, where they meet (strip i: rows
  // stripCuts[i] .. stripCuts[i + 1] - 1; all zero before the first frame), moved each frame
  // toward rows that give every strip the same work, and the processor time each strip's job
  // took last.
  int32_t stripCount = 0;
  int32_t stripCuts[kMostColourStrips + 1] = {};
  double stripSeconds[kMostColourStrips] = {};

  // The strips' drawing in two sets (render/split_drawing.h), for a frame that draws back
  // faces: whether this frame's strips do it, room for each strip's deferred faces and its
  // tiles' farthest depths (`deferredRoom` and `tileRoom` per strip), how many faces each strip
  // deferred and passed over, the ties each strip found that changed a pixel and the rows it
  // drew again in plain order for them, and how many frames are left to draw in plain order
  // after a frame where drawing in two sets did not pay.
  bool splitStrips = false;
  size_t deferredRoom = 0, tileRoom = 0;
  std::vector<DeferredFace> deferredFaces;
  std::vector<float> tileFarthest;
  uint32_t stripDeferred[kMostColourStrips] = {};
  uint32_t stripPassedOver[kMostColourStrips] = {};
  uint32_t stripTies[kMostColourStrips] = {};
  uint32_t stripRedrawnRows[kMostColourStrips] = {};
  int32_t splitPause = 0;
};

// No face draws this colour (the walkers leave the top byte zero): a pixel of laterView that
// still holds it was not written.
constexpr uint32_t kLaterUnwritten = 0xFF000000u;

// Derives the client and view sizes from a window or screen size (each raised to the minimum
// client size first) and the values that follow from them: view centre, the maximum of the
// mouse clamp box and corner B of the area rectangle. Reads panelWidth.
void ComputeLayout(Layout& layout, int width, int height);

// Byte sizes of the eight view buffers for a view of n pixels, in the order of ViewBuffers.
struct ViewBufferBytes {
  size_t viewBuffer, scratchImage, layerLists, pickBuffer, depthBuffer, layerCounts,
      handleMarks, shadowMask;
};
ViewBufferBytes ViewBufferSizes(const Layout& layout);

// Allocates the eight view buffers, zero-filled, for the current view size (any buffers held
// before are released first).
void AllocateViewBuffers(ViewBuffers& buffers, const Layout& layout);

// Releases the eight view buffers and the spares; their memory goes back to the system.
void ReleaseViewBuffers(ViewBuffers& buffers);
