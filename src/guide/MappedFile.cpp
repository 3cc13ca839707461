#include "guide/MappedFile.h"

#include <QFileInfo>

#include <limits>

#include "common/Text1252.h"

namespace drovel {

bool TMappedFile::Exists(const std::string& path) {
  if (path.size() <= 1) return false;
  QFileInfo info(ToQString(path));
  return info.exists() && !info.isDir();
}

TMappedFile::TMappedFile(const std::string& path) {
  if (!Exists(path)) throw EMappedFileMissing("File \"" + path + "\" does not exist.");
  auto file = std::make_unique<QFile>(ToQString(path));
  if (!file->open(QIODevice::ReadOnly)) return;
  const qint64 size = file->size();
  // Files of 2 GB or more are not guide files.
  if (size <= 0 || size > std::numeric_limits<int32_t>::max()) return;
  uchar* view = file->map(0, size);
  if (!view) return;
  Data = view;
  Size = int32_t(size);
  file_ = std::move(file);
}

TMappedFile::~TMappedFile() {
  if (file_ && Data) file_->unmap(const_cast<uint8_t*>(Data));
}

}  // namespace drovel
