/*
 * Asks the host for a service by stopping at a breakpoint with the operation number in r0 and its
 * argument in r1; the answer comes back in r0.
 */
#include "semihost.h"

#include <stdint.h>

enum {
    SYS_WRITE0 = 0x04,
    SYS_EXIT_EXTENDED = 0x20,
    ADP_STOPPED_APPLICATION_EXIT = 0x20026,
};

static uintptr_t semihost_call(uintptr_t op, const void* arg) {
    register uintptr_t r0 __asm__("r0") = op;
    register const void* r1 __asm__("r1") = arg;
    /* The memory clobber makes the compiler finish its stores to the text or block before the host
       reads them. */
    __asm__ volatile("bkpt 0xAB" : "+r"(r0) : "r"(r1) : "memory");
    return r0;
}

void semihost_write0(const char* text) {
    (void)semihost_call(SYS_WRITE0, text);
}

void semihost_exit(int code) {
    const uintptr_t block[2] = {ADP_STOPPED_APPLICATION_EXIT, (uintptr_t)code};
    (void)semihost_call(SYS_EXIT_EXTENDED, block);
    /* Keeps the noreturn promise should the host resume the program. */
    for (;;) {
    }
}
