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

enum class ObjectKind { None, ThreeDS, PLY, ASC, LWO, MD2 };

// The kind of an object image by its first bytes: "MM", "pl", "Am", "FORM", then MD2 ("ID" at
// the start or "P2" as the third and fourth bytes). None for anything else.
ObjectKind RecogniseObjectKind(FileImage image);
// "3DS", "PLY", "ASC", "LWO", "MD2", or "none".
const char* ObjectKindName(ObjectKind kind);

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

// The passes of the given kind (false for ObjectKind::None).
bool CountObjectFile(ObjectKind kind, FileImage image, ObjectCounts& counts,
                     std::string* failure = nullptr);
bool LoadObjectFile(ObjectKind kind, FileImage image, ObjectCounts counts, Vec3* vertices,
                    Face* faces, std::string* failure = nullptr);
