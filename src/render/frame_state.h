// What one frame draws from and into: the item values it reads, gathered once by the menu layer,
// and the pieces of the program's state it works on. The drawing steps take this record and
// never the whole program state.
#pragma once

#include <cstdint>
#include <vector>

#include "files/object_images.h"
#include "mesh/mesh.h"
#include "render/interaction_state.h"
#include "render/layout.h"
#include "render/part_edit.h"
#include "render/per_pixel_frame.h"
#include "render/view_state.h"
#include "shapes/animation.h"
#include "shapes/bezier_objects.h"
#include "shapes/builtin_objects.h"
#include "shapes/curves.h"
#include "shapes/square_editor.h"
#include "surface/lights.h"
#include "surface/pictures.h"
#include "surface/shadows.h"

// The item values a frame reads, each the state of the item of that name.
struct FrameSettings {
  uint8_t displayingModel = 0;
  uint8_t backfaceCulling = 0;
  uint8_t smallTextureMode = 0;
  uint8_t textureMapping = 0;
  uint8_t textureContent = 0;
  uint8_t displayShadow = 0;
  uint8_t showRPShadows = 0;
  uint8_t displayRPBumps = 0;
  uint8_t motionBlur = 0;
  uint8_t splineObject = 0;
  uint8_t selectCurveType = 0;
  uint8_t editBezierObject = 0;
  uint8_t makeSpheresAnimation = 0;
  uint8_t shatterEffect = 0;
  uint8_t morph = 0;
  uint8_t drawNormalVectors = 0;
  uint8_t drawValenceEdges = 0;
  uint8_t markIntersectedEdges = 0;
  uint8_t chunkOrTriangle = 0;
  uint8_t showChunks = 0;
  uint8_t showOctalTree = 0;
  PartEditSettings edit;  // the part, deformation, edit and area items
};

// The pieces a frame reads and writes. Its members are references into the program's state, so
// the steps take the record by const reference and write through it what they say they write.
struct FrameState {
  FrameSettings settings;
  Mesh& mesh;
  Layout& layout;
  ViewBuffers& view;
  ViewState& viewState;
  Pictures& pictures;
  Lights& lights;
  FrameVertices& frameVertices;
  PerPixelFrame& perPixel;
  ShadowState& shadows;
  std::vector<uint8_t>& furNoise;  // made here when start-up did not
  const uint32_t& randomSeed;      // seeds that fur noise; left as it is
  JoinedPart& joinedPart;
  InteractionState& interaction;
  EditControls& editControls;
  BezierState& bezier;
  SplineState& spline;
  SphereScene& spheres;
  AnimationState& animation;
  const std::vector<uint8_t>& currentWave;
  std::vector<uint32_t>& menuPanel;  // the square editor is redrawn in it after a submit
  bool& splineDeformation;  // raised by "choose deformation" "spline": refit the cage
  bool& submitDeformation;  // write the deformed positions back this frame
};
