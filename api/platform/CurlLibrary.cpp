/*
 * Opens libcurl at run time and fills one table with its functions, through which the other code
 * calls it. loadCurlLibrary() binds each name, gives up when one is missing and then initialises
 * libcurl; curlLibrary() does this once and keeps the answer.
 */
#include "platform/CurlLibrary.h"

#include "platform/LibraryBinder.h"

#include <cstdio>
#include <memory>

namespace quantelo {

const CurlLibrary* loadCurlLibrary(const char* file) {
    LibraryBinder binder(file, "Outside services are off", "libcurl");
    if (!binder.opened()) {
        return nullptr;
    }
    auto library = std::make_unique<CurlLibrary>();
// Uses one name as both the text looked up and the member filled, so the two cannot differ. A
// function added to the struct needs its line here too, or its pointer stays null.
#define QUANTELO_CURL_BIND(name) binder.bind(#name, library->name);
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
    if (!binder.finish()) {
        return nullptr;
    }
    if (library->curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "Outside services are off: libcurl did not initialise\n");
        return nullptr;
    }
    // Stays loaded for the rest of the run: transfers and their threads may
    // run up to the end.
    return library.release();
}

const CurlLibrary* curlLibrary() {
    // Initialised once even when threads call together; a failed load is kept as null and not
    // tried again.
    static const CurlLibrary* const library = loadCurlLibrary(kCurlLibraryName);
    return library;
}

} // namespace quantelo
