#include <cstring>

#include "files/readers.h"

namespace {

bool StartsWith(FileImage image, size_t at, const char* text) {
  const size_t n = std::strlen(text);
  return image.size() >= at + n && std::memcmp(image.data() + at, text, n) == 0;
}

}  // namespace

ObjectKind RecogniseObjectKind(FileImage image) {
  if (StartsWith(image, 0, "MM")) return ObjectKind::ThreeDS;
  if (StartsWith(image, 0, "pl")) return ObjectKind::PLY;
  if (StartsWith(image, 0, "Am")) return ObjectKind::ASC;
  if (StartsWith(image, 0, "FORM")) return ObjectKind::LWO;
  if (StartsWith(image, 0, "ID") || StartsWith(image, 2, "P2")) return ObjectKind::MD2;
  return ObjectKind::None;
}

const char* ObjectKindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::ThreeDS: return "3DS";
    case ObjectKind::PLY: return "PLY";
    case ObjectKind::ASC: return "ASC";
    case ObjectKind::LWO: return "LWO";
    case ObjectKind::MD2: return "MD2";
    case ObjectKind::None: break;
  }
  return "none";
}

namespace {

struct ReaderPasses {
  bool (*count)(FileImage, ObjectCounts&, std::string*);
  bool (*load)(FileImage, ObjectCounts, Vec3*, Face*, std::string*);
};

// Indexed by ObjectKind.
constexpr ReaderPasses kReaders[] = {
    {nullptr, nullptr},     {Count3DS, Load3DS}, {CountPLY, LoadPLY},
    {CountASC, LoadASC},    {CountLWO, LoadLWO}, {CountMD2, LoadMD2},
};

}  // namespace

bool CountObjectFile(ObjectKind kind, FileImage image, ObjectCounts& counts, std::string* failure) {
  const ReaderPasses& r = kReaders[int(kind)];
  return r.count && r.count(image, counts, failure);
}

bool LoadObjectFile(ObjectKind kind, FileImage image, ObjectCounts counts, Vec3* vertices,
                    Face* faces, std::string* failure) {
  const ReaderPasses& r = kReaders[int(kind)];
  return r.load && r.load(image, counts, vertices, faces, failure);
}
