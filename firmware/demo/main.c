/* Demo firmware: streams test signals as Tracelynx channel frames on USART1 at 115200 baud. */
#include "Tracelynx_DP.h"
#include "demo_signals.h"
#include "usart1.h"

#define DEMO_BAUD 115200u
#define DEMO_SILENCE_US 1500u /* just over the receiver's 1 ms read interval */
#define DEMO_LOOPS_PER_US 1u  /* at 8 MHz one -O0 loop pass takes at least 8 cycles */

static void delay_us(uint32_t us) {
    volatile uint32_t n = us * DEMO_LOOPS_PER_US;
    while (n != 0u) {
        --n;
    }
}

/* Stores channels 1 ... count, then sends the frame as one burst followed by a silence. */
static void send_frame(const float values[DEMO_CHANNELS], uint8_t count) {
    uint8_t c, length;

    for (c = 1u; c <= count; ++c) {
        Tracelynx_Get_Channel_Data(values[c - 1u], c);
    }
    length = Tracelynx_Data_Generate(count);
    if (length != 0u) {
        usart1_write(Tracelynx_OutPut_Buffer, length);
        usart1_flush();
        delay_us(DEMO_SILENCE_US);
    }
}

int main(void) {
    float values[DEMO_CHANNELS];
    demo_state state;
    int k;

    usart1_init(DEMO_BAUD);
    for (k = 0; k < DEMO_PATTERN_FRAMES; ++k) {
        demo_pattern(k, values);
        send_frame(values, DEMO_CHANNELS);
    }
    demo_init(&state);
    for (;;) {
        demo_next(&state, values);
        send_frame(values, DEMO_CHANNELS);
    }
}
