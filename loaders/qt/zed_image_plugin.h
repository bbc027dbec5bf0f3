#pragma once
// The Qt image-format plugin of picture files: any QImageReader (Gwenview, Dolphin's thumbnails
// through the image thumbnailer, every Qt image viewer) reads a picture through it, as an image
// indexed in the programs' palette. Built once for Qt 5 and once for Qt 6 from this source.
#include <QImageIOHandler>
#include <QImageIOPlugin>

namespace zed::loaders {

class PictureHandler final : public QImageIOHandler {
 public:
  // `named`: the reader was told the format (by the file's suffix, say), so any first line is
  // taken, as the editor takes any; else the bytes must start as the editor's files do.
  explicit PictureHandler(bool named) : named_(named) {}
  bool canRead() const override;
  bool read(QImage* image) override;
  // The device starts as the editor's files do.
  static bool CanRead(QIODevice* device);

 private:
  bool named_;
};

class PicturePlugin final : public QImageIOPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "zed_image_plugin.json")

 public:
  Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
  QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};

}  // namespace zed::loaders
