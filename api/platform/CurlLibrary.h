#pragma once

#include <curl/curl.h>

namespace quantelo {

// The libcurl functions the library calls, from libcurl loaded at their first
// use (curlLibrary()): libcurl brings its TLS, Kerberos, LDAP and SSH
// libraries, which a start would otherwise map and bind though only the
// outside services (news, links, address detection, images) use them.
struct CurlLibrary {
    decltype(&::curl_global_init) curl_global_init;
    decltype(&::curl_easy_init) curl_easy_init;
    decltype(&::curl_easy_setopt) curl_easy_setopt;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup;
    decltype(&::curl_easy_strerror) curl_easy_strerror;
    decltype(&::curl_multi_init) curl_multi_init;
    decltype(&::curl_multi_add_handle) curl_multi_add_handle;
    decltype(&::curl_multi_remove_handle) curl_multi_remove_handle;
    decltype(&::curl_multi_perform) curl_multi_perform;
    decltype(&::curl_multi_poll) curl_multi_poll;
    decltype(&::curl_multi_wakeup) curl_multi_wakeup;
    decltype(&::curl_multi_info_read) curl_multi_info_read;
    decltype(&::curl_multi_strerror) curl_multi_strerror;
    decltype(&::curl_multi_cleanup) curl_multi_cleanup;
    decltype(&::curl_slist_append) curl_slist_append;
    decltype(&::curl_slist_free_all) curl_slist_free_all;
    decltype(&::curl_url) curl_url;
    decltype(&::curl_url_set) curl_url_set;
    decltype(&::curl_url_get) curl_url_get;
    decltype(&::curl_url_cleanup) curl_url_cleanup;
    decltype(&::curl_free) curl_free;
};

// The file the library loads libcurl from (its run-time name).
inline constexpr const char* kCurlLibraryName = "libcurl.so.4";

// libcurl's functions, loaded and initialised (curl_global_init) on the first
// call, from any thread; null when it cannot be loaded or lacks one of them,
// said once on the console: then no transfer runs and no address parses.
const CurlLibrary* curlLibrary();

// The same loading from another file (tests): a new load every call, nothing
// kept; null, with one console line, when it fails.
const CurlLibrary* loadCurlLibrary(const char* file);

} // namespace quantelo
