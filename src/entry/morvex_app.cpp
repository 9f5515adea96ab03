#include "entry/morvex_app.h"

namespace morvex {
namespace {

CMorvexApp theApp;

}  // namespace

bool CMorvexApp::InitInstance() { return CWinAppBase::InitInstance(); }

bool morvex_library_attached() { return theApp.InitInstance(); }

#ifndef _WIN32
// A Linux library gets no attach notification: initialisers of one file run
// in order, so this runs right after theApp is constructed. On Windows
// DllMain reports the attach.
[[maybe_unused]] const bool attached = morvex_library_attached();
#endif

}  // namespace morvex
