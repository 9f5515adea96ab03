/*
 * Owns one iconv descriptor, with kNone marking an empty handle. Closing and reset skip an empty
 * handle, but convert does not test for it and needs an open one.
 */
#include "native/iconv_handle.h"

#include <cerrno>
#include <utility>

namespace morvex {

IconvHandle::IconvHandle(const char* to_code, const char* from_code)
    : descriptor_(iconv_open(to_code, from_code)) {}

IconvHandle::~IconvHandle() {
  if (is_open()) iconv_close(descriptor_);
}

IconvHandle::IconvHandle(IconvHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, kNone)) {}

IconvHandle& IconvHandle::operator=(IconvHandle&& other) noexcept {
  if (this != &other) {
    if (is_open()) iconv_close(descriptor_);
    // The old descriptor is closed first or it would leak; other becomes empty, so its destructor
    // closes nothing.
    descriptor_ = std::exchange(other.descriptor_, kNone);
  }
  return *this;
}

void IconvHandle::reset() {
  if (is_open()) iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
}

IconvHandle::Step IconvHandle::convert(const char* input, std::size_t input_size, char* output,
                                       std::size_t output_size) {
  // iconv takes a non-const input pointer but never writes through it.
  char* in = const_cast<char*>(input);
  char* out = output;
  std::size_t in_left = input_size;
  std::size_t out_left = output_size;
  Step step;
  if (iconv(descriptor_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
    // Read at once, before another call can overwrite errno. The counts below hold after an error
    // too: 10 bytes given and 6 left means 4 consumed.
    step.error = errno;
  }
  step.consumed = input_size - in_left;
  step.produced = output_size - out_left;
  return step;
}

}  // namespace morvex
