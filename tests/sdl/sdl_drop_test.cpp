/*
 * Plays lists of SDL drop events into a DropReceiver and checks which file names come out of the
 * input queue. HandedAfter builds the events, passes them in order to one receiver, and turns the
 * queue into strings, which the table of cases compares with the names expected. The same receiver
 * serves a whole list, so state left over from one drop would show in the next.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/sdl/sdl_drop.h"

namespace {

using pc::DropReceiver;
using pc::InputEvent;
using pc::InputQueue;

// One of SDL's drop events; the name is SDL's to allocate and the receiver's to free (the
// sanitizer build sees a leak or a double free).
struct Dropped {
  Uint32 type;
  const char* file = nullptr;
};

std::vector<std::string> HandedAfter(const std::vector<Dropped>& events) {
  DropReceiver receiver;
  InputQueue queue;
  for (const Dropped& d : events) {
    SDL_DropEvent e{};
    e.type = d.type;
    e.file = d.file ? SDL_strdup(d.file) : nullptr;
    receiver.Take(e, queue);
    // Pushed after Take, so the bar lands behind whatever the receiver queued for that drop: three
    // files A, B and C then give "/p/A.ZED", "|".
    if (d.type == SDL_DROPCOMPLETE) queue.Push(InputEvent::Char('|'));  // where a drop ended
  }
  std::vector<std::string> seen;
  for (; !queue.Empty(); queue.Pop()) {
    const InputEvent& e = queue.Front();
    // Whatever is not a handed file reads as a bar, so an unexpected event of another kind would
    // add an extra bar and fail the comparison.
    seen.push_back(e.kind == InputEvent::Kind::HandedFile ? e.name : "|");
  }
  return seen;
}

TEST(DropReceiver, HandsOnTheFirstFileOfEachDropAndNothingElse) {
  const Uint32 begin = SDL_DROPBEGIN, file = SDL_DROPFILE, text = SDL_DROPTEXT, end = SDL_DROPCOMPLETE;
  const struct {
    const char* what;
    std::vector<Dropped> events;
    std::vector<std::string> handed;
  } cases[] = {
      {"one file", {{begin}, {file, "/p/A.ZED"}, {end}}, {"/p/A.ZED", "|"}},
      {"three files: the first",
       {{begin}, {file, "/p/A.ZED"}, {file, "/p/B.ZED"}, {file, "/p/C.ZED"}, {end}},
       {"/p/A.ZED", "|"}},
      {"two drops, one after the other",
       {{begin}, {file, "/p/A.ZED"}, {file, "/p/B.ZED"}, {end}, {begin}, {file, "/q/C.ZED"}, {end}},
       {"/p/A.ZED", "|", "/q/C.ZED", "|"}},
      {"text is no file, also before a file", {{begin}, {text, "hello"}, {file, "/p/A.ZED"}, {end}},
       {"/p/A.ZED", "|"}},
      {"text alone", {{begin}, {text, "ZEDcells block"}, {end}}, {"|"}},
      {"an empty drop", {{begin}, {end}}, {"|"}},
      {"an empty name is none", {{begin}, {file, ""}, {file, "/p/B.ZED"}, {end}}, {"/p/B.ZED", "|"}},
      {"files without a drop around them each count",
       {{file, "/p/A.ZED"}, {file, "/p/B.ZED"}}, {"/p/A.ZED", "/p/B.ZED"}},
      {"a name as the file system spells it, blanks and all",
       {{begin}, {file, "/home/u/Мои рисунки/дом 1.zed"}, {end}}, {"/home/u/Мои рисунки/дом 1.zed", "|"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HandedAfter(c.events), c.handed);
  }
}

}  // namespace
