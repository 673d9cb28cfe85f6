/* The few C library routines that the compiler may call on its own in a -nostdlib build. */
#include <stddef.h>

void* memcpy(void* dst, const void* src, size_t n);
void* memmove(void* dst, const void* src, size_t n);
void* memset(void* dst, int value, size_t n);
int memcmp(const void* a, const void* b, size_t n);

/* Handing over to memmove means overlapping ranges are copied correctly here too. */
void* memcpy(void* dst, const void* src, size_t n) {
    return memmove(dst, src, n);
}

void* memmove(void* dst, const void* src, size_t n) {
    unsigned char* d = dst;
    const unsigned char* s = src;
    /* With the destination below the source, an upward copy reads each overlapping byte before
       overwriting it; otherwise the copy must run downwards. */
    if (d < s) {
        while (n--) {
            *d++ = *s++;
        }
    } else {
        /* The test sees n before the decrement, the body after it: n = 3 copies indices 2, 1, 0. */
        while (n--) {
            d[n] = s[n];
        }
    }
    return dst;
}

void* memset(void* dst, int value, size_t n) {
    unsigned char* d = dst;
    while (n--) {
        *d++ = (unsigned char)value;
    }
    return dst;
}

int memcmp(const void* a, const void* b, size_t n) {
    const unsigned char* x = a;
    const unsigned char* y = b;
    for (; n; --n, ++x, ++y) {
        if (*x != *y) {
            /* Bytes compare as unsigned, so 0x80 ranks above 0x7F. */
            return *x < *y ? -1 : 1;
        }
    }
    return 0;
}
