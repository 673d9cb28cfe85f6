/* Reset handler and vector table of a Cortex-M3: set up C memory, run main, hand its status to the host. */
#include "semihost.h"

#include <stdint.h>

extern uint32_t _sidata, _sdata, _edata, _sbss, _ebss;

int main(void);

void Reset_Handler(void) __attribute__((noreturn));
void Fault_Handler(void) __attribute__((noreturn));

void Reset_Handler(void) {
    const uint32_t* src = &_sidata;
    uint32_t* dst;

    for (dst = &_sdata; dst < &_edata;) {
        *dst++ = *src++;
    }
    for (dst = &_sbss; dst < &_ebss;) {
        *dst++ = 0u;
    }
    semihost_exit(main());
}

/* Any exception ends an emulated run at once with a status no test uses, instead of hanging. */
void Fault_Handler(void) {
    semihost_write0("unexpected exception\n");
    semihost_exit(0xEE);
}

typedef void (*vector_fn)(void);

/* Entries 1 to 15; the linker script puts the initial stack pointer in front. */
__attribute__((section(".isr_vector"), used)) static const vector_fn vectors[15] = {
    Reset_Handler,
    Fault_Handler, /* NMI */
    Fault_Handler, /* HardFault */
    Fault_Handler, /* MemManage */
    Fault_Handler, /* BusFault */
    Fault_Handler, /* UsageFault */
    0,
    0,
    0,
    0,
    Fault_Handler, /* SVCall */
    Fault_Handler, /* DebugMon */
    0,
    Fault_Handler, /* PendSV */
    Fault_Handler, /* SysTick */
};
