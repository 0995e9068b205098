// pango keeps one font map per thread and fontconfig keeps its configuration for
// the life of the process; neither is ever freed, so LeakSanitizer would report
// them at exit; nor is the D-Bus connection SDL's video opens for the desktop's
// screensaver and input methods. Leaks through any other library still fail the run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libdbus-1.so\n";
}
