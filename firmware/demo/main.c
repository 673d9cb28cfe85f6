/* Demo firmware: describes itself, then streams test signals as Tracelynx channel frames on USART1 at 115200 baud;
 * a `gain` set from the program scales the sine on channel 4 and is acknowledged. */
#include "Tracelynx_DP.h"
#include "demo_describe.h"
#include "demo_signals.h"
#include "usart1.h"

#define DEMO_BAUD 115200u
#define DEMO_SILENCE_US 1500u /* just over the receiver's 1 ms read interval */
#define DEMO_LOOPS_PER_US 1u  /* at 8 MHz one -O0 loop pass takes at least 8 cycles */

static float g_gain = 1.0f; /* written by Tracelynx_Receive_Byte */
static uint8_t g_lines[TRACELYNX_DESCRIPTOR_MAX];

static void delay_us(uint32_t us) {
    volatile uint32_t n = us * DEMO_LOOPS_PER_US;
    while (n != 0u) {
        usart1_poll();
        --n;
    }
}

/* Sends bytes as one burst followed by a silence, so that text and frames never share a burst. */
static void send_burst(const uint8_t* data, uint32_t length) {
    if (length != 0u) {
        usart1_write(data, length);
        usart1_flush();
        delay_us(DEMO_SILENCE_US);
    }
}

/* Stores channels 1 ... count, then sends the frame. */
static void send_frame(const float values[DEMO_CHANNELS], uint8_t count) {
    uint8_t c;

    for (c = 1u; c <= count; ++c) {
        Tracelynx_Get_Channel_Data(values[c - 1u], c);
    }
    send_burst(Tracelynx_OutPut_Buffer, Tracelynx_Data_Generate(count));
}

/* The gain may change whenever the receiver is polled (in every wait), so the limit is applied right before each
 * use and each acknowledgement, with no poll in between: an acknowledgement shows the value in use. */
static float limited_gain(void) {
    g_gain = demo_limit_gain(g_gain);
    return g_gain;
}

static void send_acks(void) {
    uint16_t n;

    while ((void)limited_gain(), (n = Tracelynx_Ack_Generate(g_lines, sizeof g_lines)) != 0u) {
        send_burst(g_lines, n);
    }
}

int main(void) {
    float values[DEMO_CHANNELS];
    demo_state state;
    int k;

    demo_describe(&g_gain);
    usart1_init(DEMO_BAUD, Tracelynx_Receive_Byte);
    send_burst(g_lines, Tracelynx_Descriptor_Generate(g_lines, sizeof g_lines));
    for (k = 0; k < DEMO_PATTERN_FRAMES; ++k) {
        demo_pattern(k, values);
        send_frame(values, DEMO_CHANNELS);
    }
    demo_init(&state);
    for (;;) {
        demo_next(&state, values);
        values[DEMO_GAIN_CHANNEL - 1] *= limited_gain();
        send_frame(values, DEMO_CHANNELS);
        send_acks();
    }
}
