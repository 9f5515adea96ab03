// The reference for loading the plug-in: a user function library that does
// nothing when called and asks to be unloaded, built and linked like the
// plug-in, needing the same libraries.
#define EMPTY_USER_FUNCTION_EXPORT __attribute__((visibility("default")))

extern "C" EMPTY_USER_FUNCTION_EXPORT void ufusr(char* /*param*/, int* /*retcode*/,
                                                 int /*param_len*/) {}

extern "C" EMPTY_USER_FUNCTION_EXPORT int ufusr_ask_unload(void) { return 1; }
