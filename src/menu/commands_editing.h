// The mouse-editing commands: the reset of the editing state, the end of a sketch stroke and
// the wheel edit of the visible surface.
#pragma once

struct Mesh;
struct Workbench;

// Releases the selection mask and the sketched lists, forgets the rigid part and the sketch.
void ResetEditState(Workbench& wb);

// "texture into object" + "transformation": the texture's runs of non-transparent texels become
// boxes of depth 2 x "2 factor - tolerance" that replace the object.
void TextureIntoObject(Workbench& wb);

// "make deformation joined": the object is pressed onto its joined part along the view.
void MakeDeformationJoined(Workbench& wb);

// Gives the chunks their vertex runs when they have none yet (the chunk edits and the
// protruding-part selection work on them): "sort chunks", then the view positions again under
// the new vertex numbers. The chunk numbers stay.
void GroupChunkVertices(Workbench& wb);
// True when the object has chunks but they have no vertex runs yet.
bool ChunksLackVertexRuns(const Mesh& mesh);
