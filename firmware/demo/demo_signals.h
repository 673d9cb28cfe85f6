/* Test signals of the demo firmware. Pure C99 on integers and float arithmetic only, so that a host build
 * with -ffp-contract=off reproduces every value bit for bit. */
#ifndef TL_DEMO_SIGNALS_H
#define TL_DEMO_SIGNALS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { DEMO_CHANNELS = 10, DEMO_PATTERN_FRAMES = 10 };

typedef struct {
    uint32_t frame;
    uint32_t noise; /* linear congruential generator state */
} demo_state;

void demo_init(demo_state* state);

/* Values of the next frame: pitch, roll, course in degrees on channels 1 to 3; sine, square, ramp, noise,
 * triangle, two-tone sine and the frame number on channels 4 to 10. Depends only on the number of calls. */
void demo_next(demo_state* state, float out[DEMO_CHANNELS]);

/* Frame k (0 ... DEMO_PATTERN_FRAMES - 1) of the start-up pattern: ten channels of bit patterns that must
 * cross the line unchanged (NaNs, signed zeros, denormals, infinities, marker bytes). One length for all
 * frames, so that a receiver that hunts for frames in a stream without silences can lock on at once. */
void demo_pattern(int k, float out[DEMO_CHANNELS]);

#ifdef __cplusplus
}
#endif

#endif
