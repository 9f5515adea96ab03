#include "platform/scratch_file.h"

namespace morvex {

// glibc's tmpfile makes its file in /tmp with a name no other process holds
// and removes the name at once (or makes it without one).
std::FILE* open_scratch_file() { return std::tmpfile(); }

}  // namespace morvex
