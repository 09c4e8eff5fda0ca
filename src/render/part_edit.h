// The frame's edit steps: the live part transform and deformation of the view positions, the
// drag of a picked element, the screen offsets of a joined part or an edited chunk, and the
// submission that writes the edited positions into the vertices.
#pragma once

#include <cstdint>
#include <vector>

struct EditControls;
struct FrameState;
struct Layout;

// The menu values the edit steps read (each the state of the item of that name).
struct PartEditSettings {
  uint8_t choosePartToEdit = 0;
  uint8_t chooseDeformation = 0;
  uint8_t factorTolerance = 0;     // the volume deformation's factor
  uint8_t factorDisplacement = 0;  // the twist's turns - 1
  uint8_t editMesh = 0;
  uint8_t stickedEdit = 0;
  uint8_t selectBezierObject = 0;
  uint8_t setTesselateArea = 0;
};

// After the vertex transform: the whole-object deformation, or the transform of the part
// "choose part to edit" names (joined object, chunk, whole object, area, sketched lists).
void ApplyPartEdit(const FrameState& frame);

// The joined part's normals are turned once more by the handles' rotation.
void TurnJoinedNormals(const FrameState& frame);

// The drag of the picked vertex, face or edge in "edit mesh" (with the "sticked edit" spread).
void DragEditElement(const FrameState& frame);

// False when none of ApplyPartEdit, DragEditElement and PlaceEditOffsets moves a view vertex
// this frame (no part chosen, no deformation, no dragged element, no joined part): then the
// vertices may be placed on the screen in the same pass that turns them.
bool EditMovesViewVertices(const FrameState& frame);

// After the view centre was added: the joined part's or the edited chunk's shift, and the
// deformation lattice's screen points.
void PlaceEditOffsets(const FrameState& frame);

// When an edit is to be submitted ("submit deformation", or the release after an "edit mesh"
// drag): every vertex takes the model position of its view position and the edit controls go
// back to rest. A result that is not finite or far outside any sensible range leaves the object
// as it was. Returns true when the vertices were written.
bool SubmitEditIfAsked(const FrameState& frame);

// The tessellation area rectangle while "set tesselate area" is "on".
void DrawAreaRectangleOfFrame(const FrameState& frame);

// Redraws the square editor in the menu panel (rows of layout.panelWidth pixels) with the
// layout's handles, and rebuilds the profile curve of the controls from them.
void RedrawSquareEditor(std::vector<uint32_t>& menuPanel, const Layout& layout,
                        EditControls& controls);
