#include <QIODevice>
#include <QImage>
#include <QVector>
#include <cstring>
#include <new>

#include "loaders/picture_image.h"
#include "loaders/qt/zed_image_plugin.h"
#include "palette/palette.h"
#include "picture/picture_load.h"

namespace zed::loaders {
namespace {

QVector<QRgb> ColorTable() {
  QVector<QRgb> table;
  for (const pc::Rgb& c : pc::DefaultPalette()) table.push_back(qRgb(c.r, c.g, c.b));
  return table;
}

bool ToImage(const PictureImage& picture, QImage& image) {
  image = QImage(picture.width, picture.height, QImage::Format_Indexed8);
  if (image.isNull()) return false;  // no memory for it
  image.setColorTable(ColorTable());
  for (int y = 0; y < picture.height; ++y) std::memcpy(image.scanLine(y), picture.Row(y), picture.width);
  return true;
}

// No more than a reading reaches, however long the device runs on; a device that hands its
// bytes over in pieces (a pipe, a socket) is read to its end.
QByteArray ReadAsFarAsReadingGoes(QIODevice& device) {
  const auto most = static_cast<qint64>(picture::kMostBytesLoaded);
  QByteArray bytes;
  for (QByteArray piece; bytes.size() < most && !(piece = device.read(most - bytes.size())).isEmpty();)
    bytes += piece;
  return bytes;
}

bool IsOurs(const QByteArray& format) { return format.toLower() == "zed"; }

}  // namespace

bool PictureHandler::canRead() const {
  if (!named_ && !CanRead(device())) return false;
  setFormat("zed");
  return true;
}

bool PictureHandler::CanRead(QIODevice* device) {
  if (!device) return false;
  const QByteArray head = device->peek(static_cast<qint64>(kSignature.size()));
  return head.size() == static_cast<qsizetype>(kSignature.size()) &&
         std::memcmp(head.constData(), kSignature.data(), kSignature.size()) == 0;
}

bool PictureHandler::read(QImage* image) {
  try {
    const QByteArray bytes = ReadAsFarAsReadingGoes(*device());
    const PictureImage picture = DecodePicture(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
    return picture.loaded() && ToImage(picture, *image);
  } catch (...) {
    return false;  // nothing is thrown into the program that reads the image
  }
}

QImageIOPlugin::Capabilities PicturePlugin::capabilities(QIODevice* device, const QByteArray& format) const {
  // Named by its suffix, a file is taken whatever its first line: the editor reads any.
  if (IsOurs(format)) return CanRead;
  if (!format.isEmpty() || !device || !device->isOpen() || !device->isReadable()) return {};
  return PictureHandler::CanRead(device) ? CanRead : Capabilities();
}

QImageIOHandler* PicturePlugin::create(QIODevice* device, const QByteArray& format) const {
  auto* handler = new (std::nothrow) PictureHandler(IsOurs(format));
  if (!handler) return nullptr;
  handler->setDevice(device);
  handler->setFormat(format.isEmpty() ? QByteArray("zed") : format);
  return handler;
}

}  // namespace zed::loaders
