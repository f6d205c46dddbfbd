#include "core/prompt.h"
#include "maps/menus.h"
#include "ui/menus.h"

namespace kivo {

void SaveViewPrompt(UiParts& st, Platform& p) {
  const std::string key = PromptKey(st, p, "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9");
  if (key == "3" || key == "5" || key == "7" || key == "9") SaveMapPreset(st, key[0] - '0');
}

}  // namespace kivo
