// A platform call made with no machine bound fails with a message naming it, instead of reaching
// through a null machine.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "pc/command_line.h"
#include "pc/console.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/linked_images.h"
#include "pc/mouse_driver.h"
#include "pc/speaker.h"
#include "tests/support/run_helpers.h"

namespace {

using namespace pc;

// Pairs each call's name with a lambda that makes the call while no run is active. The name must
// be spelled as in the error message, because it is searched for there.
TEST(OutsideARun, EveryDeviceNamesTheCallThatHadNoMachine) {
  struct Case {
    const char* call;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"InitGraph", [] { std::int16_t d = 0, m = 0; InitGraph(d, m, ""); }},
      {"RegisterBGIdriver", [] { RegisterBGIdriver(Svga256DriverImage()); }},
      {"RegisterBGIfont", [] { RegisterBGIfont(GothicFontImage()); }},
      {"Bar", [] { Bar(0, 0, 1, 1); }},
      {"OutTextXY", [] { OutTextXY(0, 0, "x"); }},
      {"GraphResult", [] { GraphResult(); }},
      {"ReadKey", [] { ReadKey(); }},
      {"KeyPressed", [] { KeyPressed(); }},
      {"Int33", [] { Registers r; Int33(r); }},
      {"SetPointerScale", [] { SetPointerScale({}); }},
      {"Sound", [] { Sound(500); }},
      {"Delay", [] { Delay(1); }},
      {"WriteLine", [] { WriteLine("x"); }},
      {"ParamStr", [] { ParamStr(1); }},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      // ADD_FAILURE does not stop the test, so the remaining cases are still tried.
      ADD_FAILURE() << c.call << " returned";
    } catch (const std::logic_error& e) {
      const std::string message = e.what();
      // The opening parenthesis keeps a longer name from matching: for Bar the message must
      // contain "pc::Bar(".
      EXPECT_NE(message.find(std::string("pc::") + c.call + "("), std::string::npos) << message;
      EXPECT_NE(message.find("outside a program run"), std::string::npos) << message;
    }
  }
}

// Sound succeeds inside the run, which shows that a machine was bound then. The rig is still alive
// when NoSound is called, so it is the end of Run that unbinds the machine, not the destruction of
// the rig.
TEST(OutsideARun, TheMachineIsUnboundAgainAfterARun) {
  testing_support::Rig rig;
  rig.Run([] { Sound(100); });
  EXPECT_THROW(NoSound(), std::logic_error);
}

}  // namespace
