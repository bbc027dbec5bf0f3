#pragma once
// A scripted host that runs a check each time the program looks for input, knowing how many
// script steps it has handed over so far.
#include <cstddef>
#include <functional>
#include <utility>

#include "hosts/headless/headless_host.h"

namespace editor_test {

class PollHookHost : public pc::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void OnPoll(std::function<void(std::size_t stepsDelivered)> hook) { hook_ = std::move(hook); }
  void CollectInput(pc::InputQueue& input, pc::InputWait wait) override {
    if (hook_) hook_(stepsDelivered());
    HeadlessHost::CollectInput(input, wait);
  }

 private:
  std::function<void(std::size_t)> hook_;
};

}  // namespace editor_test
