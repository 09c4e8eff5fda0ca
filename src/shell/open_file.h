// Choosing a file and reading it whole: the object and texture pickers.
#pragma once

struct Workbench;

enum class FileDialog { Objects, Textures };

struct FileFilter {
  const char* label;
  const char* pattern;  // "*.ext", several separated by ';', or "*.*"
};

inline constexpr FileFilter kObjectFilters[] = {
    {"3d Studio objects (*.3ds)", "*.3ds"},     {"3d Studio objects (*.asc)", "*.asc"},
    {"Stanford binary objects (*.ply)", "*.ply"}, {"md2 objects (*.md2)", "*.md2"},
    {"lwo objects (*.lwo)", "*.lwo"},           {"All files (*.*)", "*.*"},
    {"All meshes", "*.3ds;*.asc;*.ply;*.md2;*.lwo;*.obj;*.stl;*.off"},
};
inline constexpr FileFilter kTextureFilters[] = {
    {"bmp file (*.bmp)", "*.bmp"},
    {"raw file 512X512 (*.raw)", "*.raw"},
    {"All files (*.*)", "*.*"},
};

// Lets the user choose a file (or takes the pending file named on the command line or dropped
// on the window) and reads it whole into the dialog's image: objectFileImage or
// textureFileImage, with fileImageSize and the chosen name. A cancel changes nothing. A file
// that cannot be read shows "File read error. " and leaves the image as it was. Returns true
// when a new image was read.
bool OpenAndReadFile(Workbench& wb, FileDialog dialog);
