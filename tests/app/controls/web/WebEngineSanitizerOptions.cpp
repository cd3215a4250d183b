// The sanitizers' settings of the one test program that links the web engine
// (the broker's dialogs, the product documents, the engine view). The engine
// (libQt6WebEngineCore, Chromium) is not built for the sanitizers and ships
// without symbols: its reports name no function, only the library, so an
// entry in tests/support's files would have to name the whole library for
// every program. Given here, it holds for this program alone, and for a
// whole-program run as much as for one under ctest; ASAN_OPTIONS and
// TSAN_OPTIONS still override it.

#if defined(__SANITIZE_ADDRESS__)
#define QUANTELO_WEBENGINE_ASAN 1
#elif defined(__SANITIZE_THREAD__)
#define QUANTELO_WEBENGINE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUANTELO_WEBENGINE_ASAN 1
#elif __has_feature(thread_sanitizer)
#define QUANTELO_WEBENGINE_TSAN 1
#endif
#endif

#ifdef QUANTELO_WEBENGINE_ASAN
// AddressSanitizer: the engine's sized deletes reach the runtime's operator
// delete with a size other than the one its new recorded, every frame inside
// the engine (from QtWebEngineCore::WebContentsAdapter::~WebContentsAdapter).
// ASan's suppression files cannot name this check, only switch it off.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif

#ifdef QUANTELO_WEBENGINE_TSAN

// ThreadSanitizer: Chromium hands its mutexes between its threads through its
// own atomics, which the runtime cannot see; each report is a race on a
// Chromium mutex's own memory (its init or destroy against a lock, trylock or
// unlock on another thread), made by the engine's calls on both stacks. The
// calls the engine makes are ignored (called_from_lib), as tsan.supp does for
// Qt's own libraries; a race: entry would name the whole library and hide a
// race of ours whenever an engine frame is on either stack, a thread's
// creation stack included. What the engine calls of the instrumented code
// is still seen.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6WebEngineCore.so.6\n";
}

#endif
