/*
 * Loads a shared library and looks its symbols up one by one, with handle_ and missing_ carrying
 * the outcome to finish(), which must follow the last bind.
 */
#include "platform/LibraryBinder.h"

#include <dlfcn.h>

#include <cstdio>

namespace quantelo {

LibraryBinder::LibraryBinder(const char* file, const char* off, const char* library)
    : file_(file), off_(off), handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
        // dlerror() clears the error it returns, so it is read once and kept.
        const char* why = dlerror();
        std::fprintf(stderr, "%s: %s did not load (%s)\n", off, library, why ? why : file);
    }
}

void* LibraryBinder::symbol(const char* name) {
    // Lookups end at the first miss, so missing_ keeps that name for the message in finish().
    if (handle_ == nullptr || missing_ != nullptr) {
        return nullptr;
    }
    void* found = dlsym(handle_, name);
    if (found == nullptr) {
        missing_ = name;
    }
    return found;
}

bool LibraryBinder::finish() {
    if (handle_ == nullptr) {
        return false;
    }
    if (missing_ != nullptr) {
        std::fprintf(stderr, "%s: %s has no %s\n", off_, file_, missing_);
        dlclose(handle_);
        handle_ = nullptr;
        return false;
    }
    return true;
}

} // namespace quantelo
