// Sanitizer builds of the window tests: no leak report at exit (see CMakeLists.txt for why).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
