/*
 * Recognises an object file's format from its bytes and runs the matching reader. Short signatures
 * at or near the start are tried first, and only an image with none of them goes on to the size
 * and first-word tests. The kind found then picks a row in a table that pairs a count pass with a
 * load pass. Counting comes first, because the load pass is given the counts.
 */
#include <cstring>

#include "files/file_bytes.h"
#include "files/readers.h"
#include "files/text_scan.h"

namespace {

bool StartsWith(FileImage image, size_t at, const char* text) {
  const size_t n = std::strlen(text);
  return image.size() >= at + n && std::memcmp(image.data() + at, text, n) == 0;
}

// A PLY header that declares the ASCII encoding before its end.
bool IsAsciiPLY(FileImage image) {
  // The search ends at the header's end so that the same words among the data cannot match;
  // without that marker the whole image is searched.
  const size_t headerEnd = FindText(image, 0, "end_header");
  const size_t ascii = FindText(image.first(headerEnd == kNotFound ? image.size() : headerEnd), 0,
                                "format ascii");
  return ascii != kNotFound;
}

// The first word of the first line that is neither blank nor a comment.
std::string_view FirstWord(FileImage image) {
  TextScan scan(image);
  for (int lines = 0; !scan.atEnd() && lines < 1000; ++lines) {
    if (!scan.atLineEnd()) return scan.word();
    scan.nextLine();
  }
  return {};
}

ObjectKind RecogniseEverydayKind(FileImage image) {
  // A binary STL takes 84 bytes plus 50 for each triangle, so 12 triangles make exactly 684. This
  // test precedes the word tests because such a file may also begin with "solid". The 64-bit
  // product keeps a huge count from wrapping round to a matching size.
  if (image.size() >= 84 && uint64_t(ReadU32LE(image.data() + 80)) * 50 + 84 == image.size())
    return ObjectKind::STL;
  const std::string_view first = FirstWord(image);
  // The keyword may carry prefix letters, as in "COFF" or "4nOFF".
  if (first.size() >= 3 && first.size() <= 12 && first.substr(first.size() - 3) == "OFF" &&
      first.find_first_not_of("STCNn4OF") == std::string_view::npos)
    return ObjectKind::OFF;
  if (first == "solid") return ObjectKind::STL;
  static constexpr std::string_view kObjStatements[] = {"v",  "vt", "vn",     "f",
                                                        "o",  "g",  "usemtl", "mtllib"};
  for (std::string_view statement : kObjStatements)
    if (first == statement) return ObjectKind::OBJ;
  return ObjectKind::None;
}

}  // namespace

ObjectKind RecogniseObjectKind(FileImage image) {
  if (StartsWith(image, 0, "MM")) return ObjectKind::ThreeDS;
  if (StartsWith(image, 0, "pl")) return IsAsciiPLY(image) ? ObjectKind::PLYASCII : ObjectKind::PLY;
  if (StartsWith(image, 0, "Am")) return ObjectKind::ASC;
  if (StartsWith(image, 0, "FORM")) return ObjectKind::LWO;
  if (StartsWith(image, 0, "ID") || StartsWith(image, 2, "P2")) return ObjectKind::MD2;
  return RecogniseEverydayKind(image);
}

const char* ObjectKindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::ThreeDS: return "3DS";
    case ObjectKind::PLY: return "PLY";
    case ObjectKind::ASC: return "ASC";
    case ObjectKind::LWO: return "LWO";
    case ObjectKind::MD2: return "MD2";
    case ObjectKind::OBJ: return "OBJ";
    case ObjectKind::STL: return "STL";
    case ObjectKind::OFF: return "OFF";
    case ObjectKind::PLYASCII: return "PLY ASCII";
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
    {CountOBJ, LoadOBJ},    {CountSTL, LoadSTL}, {CountOFF, LoadOFF},
    {CountPLYASCII, LoadPLYASCII},
};

}  // namespace

bool CountObjectFile(ObjectKind kind, FileImage image, ObjectCounts& counts, std::string* failure) {
  // The row for None holds null pointers, so that kind returns false with no reason set and the
  // caller has to supply one.
  const ReaderPasses& r = kReaders[int(kind)];
  return r.count && r.count(image, counts, failure);
}

bool LoadObjectFile(ObjectKind kind, FileImage image, ObjectCounts counts, Vec3* vertices,
                    Face* faces, std::string* failure) {
  const ReaderPasses& r = kReaders[int(kind)];
  return r.load && r.load(image, counts, vertices, faces, failure);
}
