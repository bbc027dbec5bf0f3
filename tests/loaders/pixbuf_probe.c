/* Loads an image through gdk-pixbuf as a GTK image viewer does, with no GTK: by its file name
 * (gdk_pixbuf_new_from_file), or with --stream through a GdkPixbufLoader told nothing of the
 * file, fed 7 bytes at a time (the incremental path and the format found from the bytes).
 * Writes the image as a binary PPM on standard output; on failure the loader's error message
 * on standard error and exit code 1. The loaders are the installed ones, or those that
 * GDK_PIXBUF_MODULE_FILE lists. */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdio.h>
#include <string.h>

static GdkPixbuf *load_streamed(const char *path, GError **error) {
  gchar *bytes = NULL;
  gsize size = 0;
  if (!g_file_get_contents(path, &bytes, &size, error)) return NULL;
  GdkPixbufLoader *loader = gdk_pixbuf_loader_new();
  gboolean ok = TRUE;
  for (gsize at = 0; ok && at < size; at += 7)
    ok = gdk_pixbuf_loader_write(loader, (const guchar *)bytes + at, MIN(7, size - at), error);
  /* Closed in any case: the loader must let go of what it holds. */
  ok = gdk_pixbuf_loader_close(loader, ok ? error : NULL) && ok;
  GdkPixbuf *pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : NULL;
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  g_free(bytes);
  return pixbuf;
}

int main(int argc, char **argv) {
  const int streamed = argc == 3 && strcmp(argv[1], "--stream") == 0;
  if (argc != 2 && !streamed) {
    fprintf(stderr, "usage: pixbuf_probe [--stream] FILE\n");
    return 2;
  }
  const char *path = argv[argc - 1];
  GError *error = NULL;
  GdkPixbuf *pixbuf = streamed ? load_streamed(path, &error) : gdk_pixbuf_new_from_file(path, &error);
  if (!pixbuf) {
    fprintf(stderr, "%s\n", error ? error->message : "no image and no error");
    g_clear_error(&error);
    return 1;
  }
  const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar *pixels = gdk_pixbuf_read_pixels(pixbuf);
  printf("P6\n%d %d\n255\n", width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) fwrite(pixels + y * stride + x * channels, 1, 3, stdout);
  g_object_unref(pixbuf);
  return fflush(stdout) == 0 ? 0 : 1;
}
