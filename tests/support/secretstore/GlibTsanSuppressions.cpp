// GLib, GDBus and libsecret are not built with ThreadSanitizer: their own
// accesses are unseen, and the memory and thread functions they call hand
// their buffers between their threads through locks and atomics the checker
// cannot see, which shows as races between those calls. The calls each
// library makes are ignored (called_from_lib), as tsan.supp does for Qt:
// never a race: entry naming a library, which would match any report with a
// frame of it on a stack, a GLib thread's creation stack included, and so
// hide a race of ours on any thread GLib made. The libraries' own lock and
// unlock calls are among the calls ignored, so their locks raise no report
// of order or misuse either, and no mutex: or deadlock: entry is needed: one
// naming a library would hide a lock-order inversion or a mutex misuse of
// ours on a thread GLib made in the same way (tests/sanitizers/
// GlibThreadProbe.cpp holds all three). Compiled into each test program that
// reaches the secret store (one definition per program; tests/CMakeLists.txt
// lists them).
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libglib-2.0.so\ncalled_from_lib:libgio-2.0.so\n"
           "called_from_lib:libgobject-2.0.so\ncalled_from_lib:libsecret-1.so\n";
}
#endif
