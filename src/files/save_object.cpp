/*
 * Turns a mesh into a file in one of several object formats. A caller can get the format from the
 * file name's extension, then SaveObjectFile builds the whole image in memory and writes it in one
 * call. WriteObjectFile wraps that for callers who want only a bool and a reason.
 */
#include "files/writers.h"

#include <cctype>

#include "base/file_io.h"

// Only the 3DS builder uses `positions`. A format without a builder here gives an empty image.
std::vector<uint8_t> BuildObjectImage(const Mesh& mesh, SaveFormat format,
                                      std::span<const Vec3> positions) {
  switch (format) {
    case SaveFormat::ThreeDS: return Build3DSImage(mesh, positions);
    case SaveFormat::STL: return BuildSTLImage(mesh);
    case SaveFormat::PLY: return BuildPLYImage(mesh);
    case SaveFormat::ASC: return BuildASCImage(mesh);
    case SaveFormat::Chunks: return BuildChunksImage(mesh);
    case SaveFormat::OBJ: return BuildOBJImage(mesh);
    case SaveFormat::OFF: return BuildOFFImage(mesh);
    default: return {};
  }
}

namespace {

const struct {
  const char* extension;
  SaveFormat format;
} kFormatOfExtension[] = {
    {"3ds", SaveFormat::ThreeDS}, {"stl", SaveFormat::STL}, {"ply", SaveFormat::PLY},
    {"asc", SaveFormat::ASC},     {"bin", SaveFormat::Chunks}, {"obj", SaveFormat::OBJ},
    {"off", SaveFormat::OFF},
};

}  // namespace

// On false `format` is left as it was.
bool SaveFormatOfName(const std::string& name, SaveFormat& format) {
  const size_t dot = name.rfind('.');
  // A slash after the last dot means the dot belongs to a directory, as in "v1.2/model".
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  std::string extension = name.substr(dot + 1);
  // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
  for (char& c : extension) c = char(std::tolower(uint8_t(c)));
  for (const auto& f : kFormatOfExtension)
    if (extension == f.extension) {
      format = f.format;
      return true;
    }
  return false;
}

const char* KnownSaveExtensions() { return ".3ds, .stl, .ply, .asc, .bin, .obj or .off"; }

SaveOutcome SaveObjectFile(const Mesh& mesh, SaveFormat format, const std::string& name,
                           std::span<const Vec3> positions) {
  SaveOutcome outcome;
  // Refused before anything is written, since the image would be empty.
  if (format == SaveFormat::Wav || format == SaveFormat::Mod) {
    outcome.failure = "not an object format";
    return outcome;
  }
  const std::vector<uint8_t> image = BuildObjectImage(mesh, format, positions);
  outcome.bytes = image.size();
  outcome.written = WriteWholeFile(name, image.data(), image.size(), &outcome.failure);
  return outcome;
}

bool WriteObjectFile(const Mesh& mesh, SaveFormat format, const std::string& name,
                     std::span<const Vec3> positions, std::string* failure) {
  SaveOutcome outcome = SaveObjectFile(mesh, format, name, positions);
  if (failure) *failure = std::move(outcome.failure);
  return outcome.written;
}
