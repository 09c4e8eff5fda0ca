#include "files/writers.h"
#include "shell/file_io.h"

std::vector<uint8_t> BuildObjectImage(const Mesh& mesh, SaveFormat format,
                                      std::span<const Vec3> positions) {
  switch (format) {
    case SaveFormat::ThreeDS: return Build3DSImage(mesh, positions);
    case SaveFormat::STL: return BuildSTLImage(mesh);
    case SaveFormat::PLY: return BuildPLYImage(mesh);
    case SaveFormat::ASC: return BuildASCImage(mesh);
    case SaveFormat::Chunks: return BuildChunksImage(mesh);
    default: return {};
  }
}

bool WriteObjectFile(const Mesh& mesh, SaveFormat format, const std::string& name,
                     std::span<const Vec3> positions, std::string* failure) {
  if (format == SaveFormat::Wav || format == SaveFormat::Mod) {
    if (failure) *failure = "not an object format";
    return false;
  }
  const std::vector<uint8_t> image = BuildObjectImage(mesh, format, positions);
  return WriteWholeFile(name, image.data(), image.size(), failure);
}
