#include "hosts/sdl/sound_library_messages.h"

#include <dlfcn.h>

namespace pc {
namespace {

// The signature of ALSA's error handler (snd_lib_error_handler_t).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceSoundLibraryMessages() {
  // SDL loads the same library by this name when it probes its ALSA output, and a library is
  // loaded once per process, so the handler set here is the one SDL's calls report through.
  // The handle is kept for the life of the process: the handler must stay in place.
  static void* const alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return;
  auto* set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&IgnoreAlsaError);
}

}  // namespace pc
