// The gdk-pixbuf loader of picture files: every GTK image viewer (Eye of GNOME, gThumb, Geeqie),
// the file chooser's previews and gdk-pixbuf-thumbnailer show a picture through it. It is fed
// the file in pieces, keeps what a reading can reach and makes the image when the file ends.
#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>

#undef GDK_PIXBUF_ENABLE_BACKEND

#include <cstdio>
#include <new>
#include <vector>

#include "loaders/picture_image.h"
#include "picture/picture_load.h"
#include "palette/palette.h"

namespace {

struct Loading {
  GdkPixbufModuleSizeFunc size;
  GdkPixbufModulePreparedFunc prepared;
  GdkPixbufModuleUpdatedFunc updated;
  gpointer user;
  zed::loaders::PictureBytes bytes;
};

void SetError(GError** error, GdkPixbufError code, const std::string& text) {
  g_set_error_literal(error, GDK_PIXBUF_ERROR, code, text.c_str());
}

void NoMemory(GError** error) {
  SetError(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "Not enough memory to load the ZEDcells picture");
}

GdkPixbuf* PixbufOf(const zed::loaders::PictureImage& image, GError** error) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, image.width, image.height);
  if (!pixbuf) {
    NoMemory(error);
    return nullptr;
  }
  const auto& palette = pc::DefaultPalette();
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < image.height; ++y) {
    guchar* out = pixels + static_cast<std::size_t>(y) * stride;
    for (const std::uint8_t* cell = image.Row(y); cell != image.Row(y) + image.width; ++cell) {
      *out++ = palette[*cell].r;
      *out++ = palette[*cell].g;
      *out++ = palette[*cell].b;
    }
  }
  return pixbuf;
}

gpointer BeginLoad(GdkPixbufModuleSizeFunc size, GdkPixbufModulePreparedFunc prepared,
                   GdkPixbufModuleUpdatedFunc updated, gpointer user, GError** error) {
  auto* loading = new (std::nothrow) Loading{size, prepared, updated, user, {}};
  if (!loading) NoMemory(error);
  return loading;
}

gboolean LoadIncrement(gpointer context, const guchar* buf, guint size, GError** error) {
  auto* loading = static_cast<Loading*>(context);
  try {
    if (!loading->bytes.Full()) loading->bytes.Append({buf, size});
    return TRUE;
  } catch (const std::bad_alloc&) {
    NoMemory(error);
    return FALSE;
  }
}

// The whole image at once: the file is complete only when it ends.
gboolean Finish(Loading& loading, GError** error) {
  const zed::loaders::PictureImage image = zed::loaders::DecodePicture(loading.bytes.bytes());
  if (!image.loaded()) {
    SetError(error, GDK_PIXBUF_ERROR_CORRUPT_IMAGE, image.error);
    return FALSE;
  }
  int width = image.width, height = image.height;
  // A caller that asks only for the size says so with a 0; a loader may ignore another size.
  if (loading.size) {
    loading.size(&width, &height, loading.user);
    if (width == 0 || height == 0) return TRUE;
  }
  GdkPixbuf* pixbuf = PixbufOf(image, error);
  if (!pixbuf) return FALSE;
  if (loading.prepared) loading.prepared(pixbuf, nullptr, loading.user);
  if (loading.updated) loading.updated(pixbuf, 0, 0, image.width, image.height, loading.user);
  g_object_unref(pixbuf);
  return TRUE;
}

gboolean StopLoad(gpointer context, GError** error) {
  auto* loading = static_cast<Loading*>(context);
  gboolean done = FALSE;
  try {
    done = Finish(*loading, error);
  } catch (...) {
    NoMemory(error);
  }
  delete loading;
  return done;
}

// A file by name (gdk_pixbuf_new_from_file): only as much of it is read as a reading reaches,
// so a huge file answers at once.
GdkPixbuf* Load(FILE* file, GError** error) {
  try {
    std::vector<std::uint8_t> bytes(zed::picture::kMostBytesLoaded);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    if (std::ferror(file)) {
      SetError(error, GDK_PIXBUF_ERROR_FAILED, "The ZEDcells picture could not be read");
      return nullptr;
    }
    const zed::loaders::PictureImage image = zed::loaders::DecodePicture(bytes);
    if (!image.loaded()) {
      SetError(error, GDK_PIXBUF_ERROR_CORRUPT_IMAGE, image.error);
      return nullptr;
    }
    return PixbufOf(image, error);
  } catch (...) {
    NoMemory(error);
    return nullptr;
  }
}

}  // namespace

extern "C" {

G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module) {
  module->load = Load;
  module->begin_load = BeginLoad;
  module->stop_load = StopLoad;
  module->load_increment = LoadIncrement;
}

G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info) {
  static GdkPixbufModulePattern signature[] = {
      {const_cast<gchar*>(zed::loaders::kSignature.data()), nullptr, 100},
      {nullptr, nullptr, 0},
  };
  static const gchar* mimeTypes[] = {zed::loaders::kMimeType, nullptr};
  static const gchar* extensions[] = {"zed", nullptr};
  info->name = const_cast<gchar*>("zed");
  info->signature = signature;
  info->description = const_cast<gchar*>("ZEDcells picture");
  info->mime_types = const_cast<gchar**>(mimeTypes);
  info->extensions = const_cast<gchar**>(extensions);
  info->flags = GDK_PIXBUF_FORMAT_THREADSAFE;
  info->license = const_cast<gchar*>("MIT");
}

}  // extern "C"
