#include <algorithm>
#include <string>

#include "base/file_io.h"
#include "shell/file_picker.h"
#include "shell/message_box.h"
#include "shell/open_file.h"
#include "menu/workbench.h"

bool OpenAndReadFile(Workbench& wb, FileDialog dialog) {
  const bool objects = dialog == FileDialog::Objects;
  std::vector<uint8_t>& image = objects ? wb.files.objectFileImage : wb.files.textureFileImage;
  std::string& fileName = objects ? wb.files.objectFileName : wb.files.textureFileName;

  std::string path;
  if (!wb.shell.pendingOpenPath.empty()) {
    path.swap(wb.shell.pendingOpenPath);
  } else {
    const bool chosen = objects ? RunFilePicker(wb, kObjectFilters, fileName, path)
                                : RunFilePicker(wb, kTextureFilters, fileName, path);
    if (!chosen) return false;
  }
  fileName = path;
  // Read into a fresh block first: a failed read must not leave a half-filled image behind
  // for the loader to parse.
  if (!ReadWholeFile(path, image)) {
    ShowMessageBox(&wb.shell.platform, kFileReadErrorText);
    return false;
  }
  wb.files.fileImageSize = uint32_t(image.size());
  return true;
}
