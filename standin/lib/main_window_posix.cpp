// No windows at the console: the stand-in answers none, as NX does without
// its interface.
#include "main_window.h"

namespace morvex::standin {

void* main_window() { return nullptr; }

}  // namespace morvex::standin
