/* Semihosting calls to the debugger or emulator (ARM semihosting over bkpt 0xAB). */
#ifndef TL_SEMIHOST_H
#define TL_SEMIHOST_H

/* Writes a NUL-terminated text to the host's console. Hangs on hardware without a debugger attached. */
void semihost_write0(const char* text);

/* Ends the run with status code (SYS_EXIT_EXTENDED: QEMU exits with exactly this status). */
void semihost_exit(int code) __attribute__((noreturn));

#endif
