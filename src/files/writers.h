// Object writers: each builds the whole file image of the current mesh in memory; the save
// step writes it in one piece under its save name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "mesh/mesh.h"

// The values of "select save format" (item 10), in menu order; Wav and Mod are sound files.
// OBJ and OFF are not in the menu: they are chosen by a file name's extension.
enum class SaveFormat : uint8_t { ThreeDS = 0, STL, PLY, ASC, Chunks, Wav, Mod, OBJ, OFF };

// The object formats a file name can ask for by its extension (any case): .3ds .stl .ply .asc
// .bin .obj .off. False for any other name. Shared by every command that writes to a named file.
bool SaveFormatOfName(const std::string& name, SaveFormat& format);
// The extensions SaveFormatOfName knows, for messages: ".3ds, .stl, ..., .off".
const char* KnownSaveExtensions();

// 3DS: one named object holding every vertex in index order and the faces with their own
// indices when both counts fit 16 bits; otherwise one object per chunk, split further where a
// chunk holds more than 65535 vertices or faces, each carrying the vertices its faces use with
// face indices local to their object. Positions come from `positions` (the view positions when
// saving from the workbench; the model vertices when `positions` does not cover every vertex).
std::vector<uint8_t> Build3DSImage(const Mesh& mesh, std::span<const Vec3> positions);
// Binary STL: "vqx " header, face count, then per face the face normal and the three corners
// moved by +3 on every axis so all coordinates are positive.
std::vector<uint8_t> BuildSTLImage(const Mesh& mesh);
// Binary little-endian PLY with float x, y, z and faces as a uchar 3 and three int indices.
std::vector<uint8_t> BuildPLYImage(const Mesh& mesh);
// 3D Studio ASCII export text, lines ended by CR LF.
std::vector<uint8_t> BuildASCImage(const Mesh& mesh);
// Wavefront OBJ text: a comment line, "v x y z" per vertex, "f a b c" per face (1-based).
std::vector<uint8_t> BuildOBJImage(const Mesh& mesh);
// OFF text: "OFF", the counts, "x y z" per vertex, "3 a b c" per face (0-based).
std::vector<uint8_t> BuildOFFImage(const Mesh& mesh);
// The chunk number (16 bits) of every face, then the chunk records (four int32 each). A mesh
// of one chunk has no records of its own; it gets one record for the whole mesh.
std::vector<uint8_t> BuildChunksImage(const Mesh& mesh);

// The image of an object format (empty for the sound formats).
std::vector<uint8_t> BuildObjectImage(const Mesh& mesh, SaveFormat format,
                                      std::span<const Vec3> positions = {});

// Builds the image of an object format and writes it under `name` (the save name of "process
// save"). The 3DS image takes `positions` (the view positions in the workbench). Returns
// whether the file was written; `failure`, when given, then says why ("no such folder",
// "the disk is full", ...). A failed write leaves an existing file as it was.
bool WriteObjectFile(const Mesh& mesh, SaveFormat format, const std::string& name,
                     std::span<const Vec3> positions = {}, std::string* failure = nullptr);
// How a save went: whether every byte was written, how many bytes the file has, and why it
// failed, in the user's words.
struct SaveOutcome {
  bool written = false;
  size_t bytes = 0;
  std::string failure;
};
// WriteObjectFile with the outcome the status strip reports.
SaveOutcome SaveObjectFile(const Mesh& mesh, SaveFormat format, const std::string& name,
                           std::span<const Vec3> positions = {});

// The same with `positions` an array of at least vertexCount points, or null for the model.
inline bool WriteObjectFile(const Mesh& mesh, SaveFormat format, const std::string& name,
                            const Vec3* positions, std::string* failure = nullptr) {
  const size_t count = mesh.vertexCount > 0 ? size_t(mesh.vertexCount) : 0;
  return WriteObjectFile(mesh, format, name,
                         positions ? std::span<const Vec3>(positions, count) : std::span<const Vec3>(),
                         failure);
}
