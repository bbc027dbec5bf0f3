# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (the posix thread model, for
# std::thread and std::mutex). The libraries built for it (SDL2, libpng) and Debian's MinGW zlib
# are looked for below the cross root only, never among the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZED_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZED_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZED_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZED_MINGW_TRIPLET}-windres)

# ZED_WINDOWS_DEPS: where scripts/windows_deps installed SDL2 and libpng.
set(CMAKE_FIND_ROOT_PATH /usr/${ZED_MINGW_TRIPLET} ${ZED_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Passed on to try_compile projects, which see only the variables named here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZED_WINDOWS_DEPS)
