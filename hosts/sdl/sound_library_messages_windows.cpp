// Windows' sound outputs (WASAPI, DirectSound) write nothing to the console.
#include "hosts/sdl/sound_library_messages.h"

namespace pc {

void SilenceSoundLibraryMessages() {}

}  // namespace pc
