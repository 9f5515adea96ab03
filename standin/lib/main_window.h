// The stand-in's main window, the one NX answers UF_UI_get_default_parent
// with. Each system has its own (main_window_posix.cpp, _win32.cpp).
#ifndef MORVEX_STANDIN_MAIN_WINDOW_H
#define MORVEX_STANDIN_MAIN_WINDOW_H

namespace morvex::standin {

// On Windows a hidden top-level window of the host's own, made on the first
// request by the thread that asks and kept until the process ends, so that
// the plug-in's dialogs have a real owner (tests read it back with
// GetWindow(dialog, GW_OWNER)). Null on Linux, where there are no windows,
// and when the window cannot be made.
void* main_window();

}  // namespace morvex::standin

#endif
