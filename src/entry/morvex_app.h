// The application object. Without the class library it is a small class of
// our own with the same lifecycle: one static instance constructed when the
// library is loaded, InitInstance called once at attach, destroyed at unload.
#ifndef MORVEX_ENTRY_MORVEX_APP_H
#define MORVEX_ENTRY_MORVEX_APP_H

namespace morvex {

class CWinAppBase {
 public:
  // The application name is none: the title is the library's file name.
  CWinAppBase() = default;
  virtual ~CWinAppBase() = default;
  CWinAppBase(const CWinAppBase&) = delete;
  CWinAppBase& operator=(const CWinAppBase&) = delete;
  virtual bool InitInstance() { return true; }
};

class CMorvexApp final : public CWinAppBase {
 public:
  CMorvexApp() = default;
  ~CMorvexApp() override = default;
  bool InitInstance() override;
};

// Called once when the library is attached to the host process; answers
// what InitInstance answered (a false answer would make the load fail).
bool morvex_library_attached();

}  // namespace morvex

#endif
