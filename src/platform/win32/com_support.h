// The little COM the open-file dialog and the shell need: the calling
// thread's apartment for the length of one call, and interface references
// that release themselves.
#ifndef MORVEX_PLATFORM_WIN32_COM_SUPPORT_H
#define MORVEX_PLATFORM_WIN32_COM_SUPPORT_H

#include <objbase.h>

namespace morvex::win32 {

// Enters a single-threaded apartment when the thread has none yet. The host
// usually has one already; then this only adds a reference, and a thread
// that chose the multi-threaded apartment keeps it.
class ComApartment {
 public:
  ComApartment() {
    const HRESULT result =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    entered_ = SUCCEEDED(result);  // S_FALSE, too, must be balanced
  }
  ~ComApartment() {
    if (entered_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool entered_ = false;
};

template <typename Interface>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (pointer_) pointer_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  // Handed on, as out of the function that made it.
  ComRef(ComRef&& other) noexcept : pointer_(other.pointer_) { other.pointer_ = nullptr; }
  ComRef& operator=(ComRef&&) = delete;

  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }
  // For the out-parameter of a call that hands over a reference.
  Interface** put() {
    if (pointer_) pointer_->Release();
    pointer_ = nullptr;
    return &pointer_;
  }

 private:
  Interface* pointer_ = nullptr;
};

// Text the system allocated with CoTaskMemAlloc.
class CoTaskText {
 public:
  CoTaskText() = default;
  ~CoTaskText() { CoTaskMemFree(text_); }
  CoTaskText(const CoTaskText&) = delete;
  CoTaskText& operator=(const CoTaskText&) = delete;

  wchar_t* get() const { return text_; }
  wchar_t** put() { return &text_; }

 private:
  wchar_t* text_ = nullptr;
};

}  // namespace morvex::win32

#endif
