/*
 * Computes ten-channel test frames from a frame counter and a noise word. demo_init must run
 * before the first demo_next, which derives one frame from the state and then advances it;
 * demo_pattern keeps no state and picks fixed bit patterns by index.
 */
#include "demo_signals.h"

#define DEMO_SEED 20240601u

static const uint32_t k_pattern_bits[] = {
    0x00000000u, 0x80000000u, 0x00000001u, 0x807FFFFFu, 0x7F800000u, 0xFF800000u, 0x7FC00000u,
    0x7F800001u, 0xFFFFFFFFu, 0x24242424u, 0x29211D05u, 0x0D0A1113u, 0x3F800000u,
};
enum { PATTERN_BITS = (int)(sizeof k_pattern_bits / sizeof k_pattern_bits[0]) };

static float from_bits(uint32_t bits) {
    union {
        uint32_t u;
        float f;
    } pun;
    /* Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0. */
    pun.u = bits;
    return pun.f;
}

/* Sine of a phase given in 2^-32 turns: quarter-wave folding, then an odd Taylor polynomial to x^9. */
static float sin_turns(uint32_t phase) {
    const uint32_t quadrant = phase >> 30;
    uint32_t frac = phase & 0x3FFFFFFFu;
    float x, x2, s;

    /* Odd quadrants run backwards: phase 0x50000000 (112.5 degrees) has frac 0x10000000, folded to
       0x30000000 (67.5 degrees), which has the same sine. */
    if (quadrant & 1u) {
        frac = 0x40000000u - frac;
    }
    x = (float)frac * 1.46291807926715968e-9f; /* (pi / 2) / 2^30 */
    x2 = x * x;
    s = x * (1.0f + x2 * (-1.66666667e-1f + x2 * (8.33333333e-3f + x2 * (-1.98412698e-4f + x2 * 2.75573192e-6f))));
    return (quadrant & 2u) ? -s : s;
}

/* Phase of the given frame for a period of `period` frames. */
static uint32_t phase_of(uint32_t frame, uint32_t period) {
    /* The 64-bit shift keeps the high bits: frame 250 of a 1000-frame period gives 0x40000000, a
       quarter turn. */
    return (uint32_t)(((uint64_t)(frame % period) << 32) / period);
}

void demo_init(demo_state* state) {
    state->frame = 0u;
    state->noise = DEMO_SEED;
}

void demo_next(demo_state* state, float out[DEMO_CHANNELS]) {
    const uint32_t f = state->frame;
    const uint32_t tri = f % 300u;

    state->noise = state->noise * 1664525u + 1013904223u;

    out[0] = 30.0f * sin_turns(phase_of(f, 1000u));               /* pitch */
    out[1] = 45.0f * sin_turns(phase_of(f, 1600u) + 0x20000000u); /* roll */
    out[2] = (float)(f % 3600u) * 0.1f;                           /* course */
    out[3] = sin_turns(phase_of(f, 200u));
    out[4] = (f % 100u) < 50u ? 1.0f : -1.0f;
    out[5] = (float)(f % 250u) / 250.0f;
    /* The top 24 bits, centred on zero, fit a float exactly and give -1 up to just below 1. */
    out[6] = (float)((int32_t)(state->noise >> 8) - 0x800000) / 8388608.0f;
    /* Rises from -1 at tri = 0 to 1 at tri = 150, then falls back. */
    out[7] = (tri < 150u ? (float)tri : (float)(300u - tri)) / 75.0f - 1.0f;
    out[8] = 0.7f * sin_turns(phase_of(f, 400u)) + 0.3f * sin_turns(phase_of(f, 80u));
    /* A float holds every 24-bit integer exactly; the mask restarts the number at 0 after
       16777215. */
    out[9] = (float)(f & 0xFFFFFFu);

    state->frame = f + 1u;
}

void demo_pattern(int k, float out[DEMO_CHANNELS]) {
    int c;

    for (c = 0; c < DEMO_CHANNELS; ++c) {
        /* Frame 1 starts at entry 7 and wraps to entry 0 at its seventh channel. */
        out[c] = from_bits(k_pattern_bits[(k * 7 + c) % PATTERN_BITS]);
    }
}
