// A generator that draws text meets fontconfig and pango, which keep their
// configuration and font maps for the life of the process and never free them;
// LeakSanitizer would report those at exit and fail the build. Leaks through any
// other library still fail it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpangoft2-1.0.so\n";
}
