// quarnel info FILE: loads the file as the workbench would and prints what it holds.
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/commands.h"
#include "menu/load_object.h"
#include "base/file_io.h"
#include "menu/workbench.h"

namespace {

// Loads one object into a fresh workbench and prints its kind and counts as text. RunInfo checks
// the arguments, LoadObjectFromPath fills the workbench from a built-in name or a file, and
// PrintObjectInfo reads the result back. The other sub-commands share the loader, the printer and
// the help test. Exit code 2 means wrong usage and 1 an object that cannot be used.
const char kInfoUsage[] =
    "usage: quarnel info FILE\n"
    "Loads FILE (3DS, PLY, 3D Studio ASCII, LWO, MD2, OBJ, STL or OFF) as the workbench would and\n"
    "prints one 'name: value' line each for kind, vertices, faces, edges, border edges and\n"
    "chunks. Exits with 1 and a one-line reason when the file cannot be used.\n"
    "A built-in object can stand in for FILE (kind 'built-in'): @heart, @tetrahedron,\n"
    "@teapot, @teacup, @teaspoon, @box, @triangle, @pipe or @wall.\n";

int32_t CountBorderEdges(const Mesh& mesh) {
  int32_t count = 0;
  for (int32_t i = 0; i < mesh.edgeCount; ++i) count += TestBit(mesh.borderEdgeBits, size_t(i));
  return count;
}

}  // namespace

// The kind is recognised again from the file bytes kept in the workbench; a null image pointer
// means that no file was loaded, which prints as "built-in".
void PrintObjectInfo(const Workbench& wb) {
  const Mesh& mesh = wb.mesh;
  std::printf("kind: %s\nvertices: %d\nfaces: %d\nedges: %d\nborder edges: %d\nchunks: %d\n",
              wb.objectImages.objectFileImage
                  ? ObjectKindName(RecogniseObjectKind(*wb.objectImages.objectFileImage))
                  : "built-in",
              mesh.vertexCount, mesh.faceCount, mesh.edgeCount, CountBorderEdges(mesh),
              mesh.chunkCount);
}

bool IsHelpArgument(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

// A name starting with '@' is not tried as a file, so a misspelt one gets the list of built-in
// names. The reason for a failure is printed here, with `command` as prefix, so callers just
// return 1.
bool LoadObjectFromPath(Workbench& wb, const char* command, const char* path) {
  if (IsBuiltInObjectName(path)) {
    if (BuildBuiltInObject(wb, path)) return true;
    std::fprintf(stderr, "quarnel %s: %s: no such built-in object (there are %s)\n", command, path,
                 BuiltInObjectNames());
    return false;
  }
  std::vector<uint8_t> image;
  std::string failure;
  if (!ReadWholeFile(path, image, &failure)) {
    std::fprintf(stderr, "quarnel %s: %s: %s\n", command, path, failure.c_str());
    return false;
  }
  // LoadObject is handed no bytes, so the image must be in the workbench before the call. It stays
  // there afterwards, where PrintObjectInfo looks for it.
  wb.objectImages.objectFileImage = std::make_shared<const std::vector<uint8_t>>(std::move(image));
  const LoadResult result = LoadObject(wb, 'f');
  if (!result.fileUsed) {
    std::fprintf(stderr, "quarnel %s: %s: %s\n", command, path,
                 result.failure.c_str());
    return false;
  }
  return true;
}

int RunInfo(int argc, char** argv) {
  if (argc == 2 && IsHelpArgument(argv[1])) {
    std::fputs(kInfoUsage, stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs(kInfoUsage, stderr);
    return 2;
  }
  auto wb = std::make_unique<Workbench>();
  if (!LoadObjectFromPath(*wb, "info", argv[1])) return 1;
  PrintObjectInfo(*wb);
  return 0;
}
