# The Windows build (cmake/mingw-w64-x86_64.cmake, make windows): every program one executable
# that needs nothing beside it, the C and C++ runtimes, SDL2, libpng, giflib and zlib linked in.
# Unicode everywhere: file names pass the Windows API as wide characters.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00
                        _POSIX_THREAD_SAFE_FUNCTIONS)  # localtime_r
add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-fstack-protector-strong>")
add_link_options(-static "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-fstack-protector-strong>"
                 "$<$<CONFIG:Release,MinSizeRel>:-s>")  # stripped, as a release is
# The window programs start without a console window; one started from a console answers
# there (hosts/sdl/windows_console.cpp).
set(ZED_WINDOW_PROGRAM_LINK_OPTIONS -mwindows)
# SDL2 and libpng as scripts/windows_deps built them, found through their pkg-config files
# only (never the build machine's), and Debian's MinGW zlib, the static one.
set(ENV{PKG_CONFIG_LIBDIR} "${ZED_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ZLIB_USE_STATIC_LIBS ON)

# SDL2 as its own CMake files describe the static library, under the name the rest of the build
# uses for it. Not through its pkg-config file: that also links SDL2main, which would take over
# main (the programs take their UTF-8 arguments themselves, dos/command_arguments.h).
function(ZedWindowsSdl2)
  find_package(SDL2 REQUIRED CONFIG)
  add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
  target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
endfunction()

# Tests and build steps that run a program of this build run it under Wine, in a prefix of the
# build tree's own.
set(ZED_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/windows/wine_run.sh ${ZED_WINE_PREFIX})
