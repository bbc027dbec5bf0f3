// Loads an image through QImageReader as a Qt image viewer does, with no window: by its file
// name (the format from its suffix), or with --stream from a buffer with no name (the format from
// its bytes). Writes the image as a binary PPM on standard output; on failure the reader's error
// on standard error and exit code 1. The plugins are the installed ones, or those below
// QT_PLUGIN_PATH. Built for Qt 5 and for Qt 6.
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool streamed = argc == 3 && std::strcmp(argv[1], "--stream") == 0;
  if (argc != 2 && !streamed) {
    std::fprintf(stderr, "usage: qt_probe [--stream] FILE\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[argc - 1]);
  QFile file(path);
  QBuffer buffer;
  QImageReader reader;
  if (streamed) {
    if (!file.open(QIODevice::ReadOnly)) return 1;
    buffer.setData(file.readAll());
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
  } else {
    reader.setFileName(path);
  }
  const QImage image = reader.read();
  if (image.isNull()) {
    std::fprintf(stderr, "%s\n", reader.errorString().toLocal8Bit().constData());
    return 1;
  }
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  std::printf("P6\n%d %d\n255\n", rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) std::fwrite(rgb.constScanLine(y), 1, 3 * rgb.width(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
