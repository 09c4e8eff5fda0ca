// quarnel convert IN OUT: loads IN as the workbench would and writes OUT in the format of its
// extension.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/commands.h"
#include "files/writers.h"
#include "base/file_io.h"
#include "menu/workbench.h"

namespace {

const char kConvertUsage[] =
    "usage: quarnel convert IN OUT\n"
    "Loads IN (3DS, PLY, 3D Studio ASCII, LWO, MD2, OBJ, STL or OFF) as the workbench would,\n"
    "centred and scaled into the unit box, and writes OUT in the format of its extension:\n"
    ".3ds, .stl (binary), .ply (binary), .asc, .bin (chunk dump), .obj or .off. Exits with 1\n"
    "and a one-line reason when IN cannot be used or OUT cannot be written. A built-in object\n"
    "can stand in for IN: @heart, @tetrahedron, @teapot, @teacup, @teaspoon, @box, @triangle,\n"
    "@pipe or @wall.\n";

}  // namespace

int RunConvert(int argc, char** argv) {
  if (argc >= 2 && IsHelpArgument(argv[1])) {
    std::fputs(kConvertUsage, stdout);
    return 0;
  }
  if (argc != 3) {
    std::fputs(kConvertUsage, stderr);
    return 2;
  }
  SaveFormat format;
  if (!SaveFormatOfName(argv[2], format)) {
    std::fprintf(stderr, "quarnel convert: %s: the name must end in %s\n", argv[2],
                 KnownSaveExtensions());
    return 2;
  }
  // A name that cannot be written is reported before any work is done.
  std::string failure;
  if (!CheckWritable(argv[2], &failure)) {
    std::fprintf(stderr, "quarnel convert: %s: %s\n", argv[2], failure.c_str());
    return 1;
  }
  auto wb = std::make_unique<Workbench>();
  if (!LoadObjectFromPath(*wb, "convert", argv[1])) return 1;
  // There is no view here, so 3DS files get the model coordinates.
  if (!WriteObjectFile(wb->mesh, format, argv[2], wb->mesh.vertices, &failure)) {
    std::fprintf(stderr, "quarnel convert: %s: %s\n", argv[2], failure.c_str());
    return 1;
  }
  return 0;
}
