// A race in our own code while a library's frame is on the stack: the main
// thread's write happens inside a callback that ICU calls, the other thread's
// write happens directly. ThreadSanitizer must report it with the suite's
// suppressions loaded; a suppression that names a whole library would hide it,
// because it matches any report with a frame of that library in either stack.
#include <unicode/uchar.h>

#include <thread>

namespace {

int shared = 0;

UBool U_CALLCONV countName(void*, UChar32, UCharNameChoice, const char*, int32_t) {
    ++shared; // races with the thread below
    return false;
}

} // namespace

int main() {
    std::thread other([] {
        for (int i = 0; i < 1000; ++i) {
            ++shared;
        }
    });
    UErrorCode status = U_ZERO_ERROR;
    u_enumCharNames(0x41, 0x42, countName, nullptr, U_UNICODE_CHAR_NAME, &status);
    other.join();
    return U_SUCCESS(status) ? 0 : 1;
}
