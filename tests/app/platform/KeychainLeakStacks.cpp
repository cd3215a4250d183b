// The secret store's library and GLib are built without frame pointers: the
// fast unwinder stops at their first frame, so a leak inside them shows no
// caller and no suppression can name it. This program takes full stacks.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif
