#include "platform/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>

namespace quantelo {

namespace {

template <typename Function>
bool bindCurlFunction(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

} // namespace

const CurlLibrary* loadCurlLibrary(const char* file) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        std::fprintf(stderr, "Outside services are off: libcurl did not load (%s)\n", why ? why : file);
        return nullptr;
    }
    auto library = std::make_unique<CurlLibrary>();
    CurlLibrary& l = *library;
    const char* missing = nullptr;
#define QUANTELO_CURL_BIND(name)                                                                             \
    if (missing == nullptr && !bindCurlFunction(handle, #name, l.name)) {                                    \
        missing = #name;                                                                                     \
    }
    QUANTELO_CURL_BIND(curl_global_init)
    QUANTELO_CURL_BIND(curl_easy_init)
    QUANTELO_CURL_BIND(curl_easy_setopt)
    QUANTELO_CURL_BIND(curl_easy_getinfo)
    QUANTELO_CURL_BIND(curl_easy_cleanup)
    QUANTELO_CURL_BIND(curl_easy_strerror)
    QUANTELO_CURL_BIND(curl_multi_init)
    QUANTELO_CURL_BIND(curl_multi_add_handle)
    QUANTELO_CURL_BIND(curl_multi_remove_handle)
    QUANTELO_CURL_BIND(curl_multi_perform)
    QUANTELO_CURL_BIND(curl_multi_poll)
    QUANTELO_CURL_BIND(curl_multi_wakeup)
    QUANTELO_CURL_BIND(curl_multi_info_read)
    QUANTELO_CURL_BIND(curl_multi_strerror)
    QUANTELO_CURL_BIND(curl_multi_cleanup)
    QUANTELO_CURL_BIND(curl_slist_append)
    QUANTELO_CURL_BIND(curl_slist_free_all)
    QUANTELO_CURL_BIND(curl_url)
    QUANTELO_CURL_BIND(curl_url_set)
    QUANTELO_CURL_BIND(curl_url_get)
    QUANTELO_CURL_BIND(curl_url_cleanup)
    QUANTELO_CURL_BIND(curl_free)
#undef QUANTELO_CURL_BIND
    if (missing != nullptr) {
        std::fprintf(stderr, "Outside services are off: %s has no %s\n", file, missing);
        dlclose(handle);
        return nullptr;
    }
    if (l.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "Outside services are off: libcurl did not initialise\n");
        return nullptr;
    }
    // Stays loaded for the rest of the run: transfers and their threads may
    // run up to the end.
    return library.release();
}

const CurlLibrary* curlLibrary() {
    static const CurlLibrary* const library = loadCurlLibrary(kCurlLibraryName);
    return library;
}

} // namespace quantelo
