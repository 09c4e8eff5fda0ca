// quarnel convert IN OUT: loads IN as the workbench would and writes OUT in the format of its
// extension.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/commands.h"
#include "files/writers.h"
#include "shell/file_io.h"
#include "shell/workbench.h"


namespace {

const char kConvertUsage[] =
    "usage: quarnel convert IN OUT\n"
    "Loads IN (3DS, binary PLY, 3D Studio ASCII, LWO or MD2) as the workbench would, centred\n"
    "and scaled into the unit box, and writes OUT in the format of its extension: .3ds, .stl\n"
    "(binary), .ply (binary), .asc or .bin (chunk dump). Exits with 1 and a one-line reason\n"
    "when IN cannot be used or OUT cannot be written. A built-in object can stand in for IN:\n"
    "@heart, @tetrahedron, @teapot, @teacup, @teaspoon, @box, @triangle, @pipe or @wall.\n";

}  // namespace

bool SaveFormatOfName(const std::string& name, SaveFormat& format) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(uint8_t(c)));
  const struct {
    const char* ext;
    SaveFormat format;
  } kFormats[] = {{"3ds", SaveFormat::ThreeDS}, {"stl", SaveFormat::STL}, {"ply", SaveFormat::PLY},
                  {"asc", SaveFormat::ASC},     {"bin", SaveFormat::Chunks}};
  for (const auto& f : kFormats)
    if (ext == f.ext) {
      format = f.format;
      return true;
    }
  return false;
}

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
    std::fprintf(stderr, "quarnel convert: %s: the name must end in .3ds, .stl, .ply, .asc or .bin\n",
                 argv[2]);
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
