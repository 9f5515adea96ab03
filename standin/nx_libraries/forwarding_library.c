/* NX's host libraries under their own names, for the Windows stand-in. Every
   export is a forwarder into nxstandin.dll, written in the module-definition
   file the build makes (standin/CMakeLists.txt); the library has no code of
   its own, and a translation unit must declare something. */
typedef int morvex_forwarding_library_has_no_code;
