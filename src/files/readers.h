// Object file readers. Each works on a whole file image in memory and offers two passes: a
// count pass that only measures the image, and a load pass that writes exactly the counted
// vertices and faces (0-based indices into this file's vertices) to caller-sized arrays.
// No pass reads outside the image, and a load pass never writes beyond the counts; a face
// whose index lies outside the file's vertices makes the load pass fail. A pass that refuses a
// file says why in `failure`, when given, in words for the user ("the PLY header names no face
// element", "only triangles are read from LWO; this file has polygons of 4 corners").
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "mesh/mesh.h"

using FileImage = std::span<const uint8_t>;

struct ObjectCounts {
  int32_t vertexCount = 0;
  int32_t faceCount = 0;
};

enum class ObjectKind { None, ThreeDS, PLY, ASC, LWO, MD2, OBJ, STL, OFF, PLYASCII };

// The kind of an object image by its first bytes: "MM", "pl", "Am", "FORM", then MD2 ("ID" at
// the start or "P2" as the third and fourth bytes). A "pl" image whose header declares the
// ASCII encoding is an ASCII PLY file. Images that none of these fit are then tried as the
// everyday formats: binary STL (size 84 + 50 x its face count), OFF, ASCII STL ("solid ..."),
// and OBJ (text whose first statement is an OBJ one). None for anything else.
ObjectKind RecogniseObjectKind(FileImage image);
// "3DS", "PLY", "ASC", "LWO", "MD2", "OBJ", "STL", "OFF", "PLY ASCII", or "none".
const char* ObjectKindName(ObjectKind kind);
// The kinds read beyond the five classic ones. A broken file of these kinds is refused with a
// reason and leaves the current object as it is.
inline bool IsEverydayKind(ObjectKind kind) { return kind >= ObjectKind::OBJ; }

// Count and load passes of every kind. Count passes reject counts that cannot fit the image,
// so a caller never allocates for more than the file can hold.
bool Count3DS(FileImage image, ObjectCounts& counts, std::string* failure = nullptr);
bool Load3DS(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure = nullptr);
bool CountPLY(FileImage image, ObjectCounts& counts, std::string* failure = nullptr);
bool LoadPLY(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure = nullptr);
bool CountASC(FileImage image, ObjectCounts& counts, std::string* failure = nullptr);
bool LoadASC(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure = nullptr);
bool CountLWO(FileImage image, ObjectCounts& counts, std::string* failure = nullptr);
bool LoadLWO(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure = nullptr);
bool CountMD2(FileImage image, ObjectCounts& counts, std::string* failure = nullptr);
bool LoadMD2(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure = nullptr);

// The everyday formats. Their count passes read the whole file and check every record
// (numbers finite, indices in range, counts matching what the file holds), so that a load pass
// after a successful count cannot fail; a refusal names the line ("line 4: a face refers to a
// vertex that is not there (yet)").
// OBJ: "v" and "f" lines; polygons are fanned into triangles, negative indices count back from
// the last vertex, "o" and "g" start a new part (vertices shared with earlier parts are
// copied, so every part stays a chunk of its own), everything else is ignored.
bool CountOBJ(FileImage image, ObjectCounts& counts, std::string* failure = nullptr);
bool LoadOBJ(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure = nullptr);
// STL, binary or ASCII: corners at bit-identical positions become one vertex.
bool CountSTL(FileImage image, ObjectCounts& counts, std::string* failure = nullptr);
bool LoadSTL(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure = nullptr);
// OFF (also COFF, NOFF, ...): counts, vertices, polygons fanned into triangles.
bool CountOFF(FileImage image, ObjectCounts& counts, std::string* failure = nullptr);
bool LoadOFF(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure = nullptr);
// ASCII PLY: x, y, z of the vertex element and the vertex_indices list of the face element,
// whatever other properties and elements there are; polygons fanned into triangles.
bool CountPLYASCII(FileImage image, ObjectCounts& counts, std::string* failure = nullptr);
bool LoadPLYASCII(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
                  std::string* failure = nullptr);

// The passes of the given kind (false for ObjectKind::None).
bool CountObjectFile(ObjectKind kind, FileImage image, ObjectCounts& counts,
                     std::string* failure = nullptr);
bool LoadObjectFile(ObjectKind kind, FileImage image, ObjectCounts counts, Vec3* vertices,
                    Face* faces, std::string* failure = nullptr);
