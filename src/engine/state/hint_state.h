// Hint texts and their switches.
#pragma once

#include <string>

namespace quorin {

struct HintState {
  std::string hint_a;     // shown once when the inventory opens
  std::string hint_b;     // shown once when the hint item is picked up
  std::string hint_c;     // shown once when the inventory is left with the hint item held
  std::string hint_item;  // the item hints B and C are about
  bool hints_active = false;
  bool armed_a = false;
  bool armed_b = false;
  bool armed_c = false;
};

}  // namespace quorin
