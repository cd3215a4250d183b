// The sanitizers' settings of the one test program that links the web engine
// (the broker's dialogs, the product documents, the engine view). The engine
// (libQt6WebEngineCore, Chromium) is not built for the sanitizers and ships
// without symbols: its reports name no function, only the library, so an
// entry in tests/support's files would have to name the whole library for
// every program. Given here, it holds for this program alone, and for a
// whole-program run as much as for one under ctest. ASAN_OPTIONS still
// overrides the option set here; the suppression list compiled in here is
// added to the files TSAN_OPTIONS names, never replaced by them.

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
// unlock on another thread), the engine's frames on both stacks. A race:
// entry, unlike called_from_lib:, leaves the engine's locking seen, so what
// the engine calls of the instrumented code raises nothing new. It names the
// whole library, as no other entry can here: the engine ships without
// symbols, and its own threads run the libraries it loads (libevent,
// libudev) and templates instantiated in this program (std::string's) whose
// reports name no frame of the engine but its threads' creation (tried with
// called_from_lib: those reports come through). The threads the engine
// makes run none of our code, and the entry holds for this program alone;
// the secret store's lists name no library's races
// (support/secretstore/GlibTsanSuppressions.cpp).
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
    return "race:libQt6WebEngineCore.so.6\n";
}

#endif
