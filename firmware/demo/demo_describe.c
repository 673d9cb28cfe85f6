/*
 * Registers the demo's channel names, units, frame period and one settable variable with the
 * Tracelynx library, and supplies the limit that the caller applies to that variable.
 */
#include "demo_describe.h"

#include "Tracelynx_DP.h"

/* 42 bytes of 10 bits at 115200 baud and the 1.5 ms silence, on hardware; the emulator runs at its own pace. */
#define DEMO_PERIOD_US 5146u

void demo_describe(float* gain) {
    Tracelynx_Describe_Channel(1, "pitch", "deg");
    Tracelynx_Describe_Channel(2, "roll", "deg");
    Tracelynx_Describe_Channel(3, "course", "deg");
    Tracelynx_Describe_Channel(4, "sine", 0);
    Tracelynx_Describe_Channel(5, "square", 0);
    Tracelynx_Describe_Channel(6, "ramp", 0);
    Tracelynx_Describe_Channel(7, "noise", 0);
    Tracelynx_Describe_Channel(8, "triangle", 0);
    Tracelynx_Describe_Channel(9, "two_tone", 0);
    Tracelynx_Describe_Channel(10, "frame", 0);
    Tracelynx_Describe_Period_us(DEMO_PERIOD_US);
    /* The address is registered, so a later set command can change the caller's variable. */
    Tracelynx_Register_Variable(DEMO_GAIN_ID, "gain", gain);
}

float demo_limit_gain(float gain) {
    /* A NaN is the one value unequal to itself. It is caught first because both range comparisons
       below are false for it and would return it unchanged. */
    if (gain != gain) {
        return 1.0f;
    }
    if (gain > DEMO_GAIN_MAX) {
        return DEMO_GAIN_MAX;
    }
    return gain < -DEMO_GAIN_MAX ? -DEMO_GAIN_MAX : gain;
}
