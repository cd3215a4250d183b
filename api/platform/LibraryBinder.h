#pragma once

// Opens a shared library the program does not link and binds its functions
// by name, for the libraries loaded at their first use. What fails is said
// once on standard error, after the words that tell what is off because of
// it ("Outside services are off: libcurl did not load (…)").

namespace quantelo {

class LibraryBinder {
public:
    // Opens `file`; `off` says what goes without it, `library` names it.
    LibraryBinder(const char* file, const char* off, const char* library);
    LibraryBinder(const LibraryBinder&) = delete;
    LibraryBinder& operator=(const LibraryBinder&) = delete;

    bool opened() const { return handle_ != nullptr; }

    // Binds `function` to the library's `name`, unless an earlier one was
    // missing; a missing one leaves `function` null.
    template <typename Function>
    void bind(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
    }

    // Whether every function was found; otherwise says the first missing one
    // and closes the library. The library stays loaded when all were.
    bool finish();

private:
    void* symbol(const char* name);

    const char* file_;
    const char* off_;
    void* handle_ = nullptr;
    const char* missing_ = nullptr;
};

} // namespace quantelo
