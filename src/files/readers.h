// Object file readers. Each works on a whole file image in memory and offers two passes: a
// count pass that only measures the image, and a load pass that writes exactly the counted
// vertices and faces (0-based indices into this file's vertices) to caller-sized arrays.
// No pass reads outside the image, and a load pass never writes beyond the counts; a face
// whose index lies outside the file's vertices makes the load pass fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "mesh/mesh.h"

using FileImage = std::span<const uint8_t>;

struct ObjectCounts {
  int32_t vertexCount = 0;
  int32_t faceCount = 0;
};

enum class ObjectKind { None, ThreeDS, PLY, ASC, LWO, MD2 };

// The kind of an object image by its first bytes: "MM", "pl", "Am", "FORM", then MD2 ("ID" at
// the start or "P2" as the third and fourth bytes). None for anything else.
ObjectKind RecogniseObjectKind(FileImage image);
// "3DS", "PLY", "ASC", "LWO", "MD2", or "none".
const char* ObjectKindName(ObjectKind kind);

// Count and load passes of every kind. Count passes reject counts that cannot fit the image,
// so a caller never allocates for more than the file can hold.
bool Count3DS(FileImage image, ObjectCounts& counts);
bool Load3DS(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces);
bool CountPLY(FileImage image, ObjectCounts& counts);
bool LoadPLY(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces);
bool CountASC(FileImage image, ObjectCounts& counts);
bool LoadASC(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces);
bool CountLWO(FileImage image, ObjectCounts& counts);
bool LoadLWO(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces);
bool CountMD2(FileImage image, ObjectCounts& counts);
bool LoadMD2(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces);

// The passes of the given kind (false for ObjectKind::None).
bool CountObjectFile(ObjectKind kind, FileImage image, ObjectCounts& counts);
bool LoadObjectFile(ObjectKind kind, FileImage image, ObjectCounts counts, Vec3* vertices,
                    Face* faces);
