# zlib, libpng and giflib for the web build, compiled with Emscripten from Debian's sources
# (scripts/web_deps fetches them into the build tree at the first configure): what the page's
# converter decodes and encodes PNG and GIF files with, as zedconv does on the desktop.
# PNG::PNG and GIF::GIF stand for them as they do for the system's libraries.
set(ZED_WEB_DEPS_DIR ${CMAKE_BINARY_DIR}/deps-src CACHE PATH "The zlib, libpng and giflib sources of the web build")
if(NOT EXISTS ${ZED_WEB_DEPS_DIR}/.fetched OR NOT EXISTS ${ZED_WEB_DEPS_DIR}/giflib)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web_deps ${ZED_WEB_DEPS_DIR}
                  RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "the sources of zlib, libpng and giflib could not be fetched (scripts/web_deps)")
  endif()
endif()
enable_language(C)

set(zlib_dir ${ZED_WEB_DEPS_DIR}/zlib)
set(zlib_sources adler32.c compress.c crc32.c deflate.c inffast.c inflate.c inftrees.c trees.c
                 uncompr.c zutil.c)
list(TRANSFORM zlib_sources PREPEND ${zlib_dir}/)
add_library(zed_web_zlib STATIC ${zlib_sources})
target_include_directories(zed_web_zlib SYSTEM PUBLIC ${zlib_dir})
# Their code, their warnings: not this project's to keep clean.
target_compile_options(zed_web_zlib PRIVATE -w -O3)

set(png_dir ${ZED_WEB_DEPS_DIR}/libpng)
configure_file(${png_dir}/scripts/pnglibconf.h.prebuilt ${CMAKE_BINARY_DIR}/web-png/pnglibconf.h COPYONLY)
set(png_sources png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c
                pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
list(TRANSFORM png_sources PREPEND ${png_dir}/)
add_library(zed_web_png STATIC ${png_sources})
target_include_directories(zed_web_png SYSTEM PUBLIC ${png_dir} ${CMAKE_BINARY_DIR}/web-png)
target_compile_options(zed_web_png PRIVATE -w -O3)
target_link_libraries(zed_web_png PUBLIC zed_web_zlib)
add_library(PNG::PNG ALIAS zed_web_png)

# giflib's own Makefile builds Unix shared libraries: its library's sources are compiled here as
# that Makefile lists them, without the quantizer and the font code, which zedconv does not use.
set(gif_dir ${ZED_WEB_DEPS_DIR}/giflib)
set(gif_sources dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_hash.c openbsd-reallocarray.c)
list(TRANSFORM gif_sources PREPEND ${gif_dir}/)
add_library(zed_web_gif STATIC ${gif_sources})
target_include_directories(zed_web_gif SYSTEM PUBLIC ${gif_dir})
target_compile_options(zed_web_gif PRIVATE -w -O3)
add_library(GIF::GIF ALIAS zed_web_gif)
