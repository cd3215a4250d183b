// GLib, GDBus and libsecret are not built with ThreadSanitizer: their own locks
// and atomics are invisible to it, so races it reports inside them are false.
// Compiled into each test program that reaches the secret store (one
// definition per program; tests/CMakeLists.txt lists them).
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
    return "race:libglib-2.0.so\nrace:libgio-2.0.so\nrace:libgobject-2.0.so\nrace:libsecret-1.so\n"
           "called_from_lib:libglib-2.0.so\ncalled_from_lib:libgio-2.0.so\n"
           "mutex:libglib-2.0.so\nmutex:libgobject-2.0.so\nmutex:libgio-2.0.so\n"
           "deadlock:libglib-2.0.so\ndeadlock:libgobject-2.0.so\ndeadlock:libgio-2.0.so\n";
}
#endif
