// Windows' sound outputs (WASAPI, DirectSound) write nothing to the console.
#include "platform/sdl/sound_library_messages.h"

namespace pc {

void SilenceSoundLibraryMessages() {}

}  // namespace pc
