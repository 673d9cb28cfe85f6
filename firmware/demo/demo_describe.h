/* What the demo firmware tells the program about itself, shared with host tests that expect its lines. */
#ifndef TL_DEMO_DESCRIBE_H
#define TL_DEMO_DESCRIBE_H

#ifdef __cplusplus
extern "C" {
#endif

enum { DEMO_GAIN_ID = 1, DEMO_GAIN_CHANNEL = 4 };
#define DEMO_GAIN_MAX 100.0f

/* Names and units of the ten channels, the nominal period and the variable `gain` (DEMO_GAIN_ID) at *gain, which
 * scales channel DEMO_GAIN_CHANNEL. */
void demo_describe(float* gain);

/* The firmware's own limit of the gain: clamped to +-DEMO_GAIN_MAX; a NaN becomes 1. */
float demo_limit_gain(float gain);

#ifdef __cplusplus
}
#endif

#endif
