// One iconv conversion descriptor, closed with its owner.
#ifndef MORVEX_NATIVE_ICONV_HANDLE_H
#define MORVEX_NATIVE_ICONV_HANDLE_H

#include <iconv.h>

#include <cstddef>

namespace morvex {

class IconvHandle {
 public:
  IconvHandle() = default;
  // Opens the conversion; when iconv does not know one of the names the
  // handle stays empty.
  IconvHandle(const char* to_code, const char* from_code);
  ~IconvHandle();
  IconvHandle(IconvHandle&& other) noexcept;
  IconvHandle& operator=(IconvHandle&& other) noexcept;
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  bool is_open() const { return descriptor_ != kNone; }

  // Puts the conversion back into its initial shift state.
  void reset();

  // iconv(3) on the handle. Answers how many bytes of input were consumed
  // and of output written; error is 0 when all input was converted, else the
  // errno that stopped it (EILSEQ, EINVAL or E2BIG).
  struct Step {
    std::size_t consumed = 0;
    std::size_t produced = 0;
    int error = 0;
  };
  Step convert(const char* input, std::size_t input_size, char* output, std::size_t output_size);

 private:
  // iconv_open's own answer for a failure: (iconv_t)-1.
  static inline const iconv_t kNone =
      reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  iconv_t descriptor_ = kNone;
};

}  // namespace morvex

#endif
