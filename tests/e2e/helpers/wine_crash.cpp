// A Windows program that crashes at once, by running code where there is none:
// under the test prefix's wine, a crash of the game must end it with a
// backtrace, not leave it waiting behind wine's crash dialog.
#include <cstdint>

int main() {
    // Volatile, so that the compiler keeps the call to a made-up address
    volatile std::uintptr_t nowhere = 0x259D937EA;
    auto run = reinterpret_cast<void (*)()>(nowhere);
    run();
    return 0;
}
