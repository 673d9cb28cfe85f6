/*
 * Checks the device module's frame buffer byte by byte and runs the whole C case table, including
 * the cases of dp_link_cases.c. A case calls the module, then compares Tracelynx_OutPut_Buffer
 * with a snapshot or with computed bytes; a failed CHECK lands in dp_fail(), which counts it and
 * prints through the function given to dp_run_cases(). The buffer is global and is not cleared
 * between cases, so a case stores the channels it relies on or takes a snapshot first. Output goes
 * through that one callback, which lets the same cases run without a C library's stdio.
 */
#include "dp_cases.h"
#include "dp_link_cases.h"

#include "Tracelynx_DP.h"

#include <stdint.h>

/* One start byte, ten channels of four bytes and one trailer: 1 + 40 + 1 = 42. */
enum { BUF_LEN = 42 };

/* Set by dp_run_cases() before the first case; dp_fail() must not be called earlier, as it prints
   through this pointer. */
static dp_print_fn g_print;
static const char* g_case;
static int g_failures;
static int g_case_failures;

/* Counts each failure but prints the first three of a case; the fourth and later ones show up in
   the total alone, which keeps a loop of failing checks readable. */
void dp_fail(const char* what) {
    ++g_failures;
    if (++g_case_failures > 3) {
        return;
    }
    g_print("FAIL ");
    g_print(g_case);
    g_print(": ");
    g_print(what);
    g_print("\n");
}

/* Bit patterns that must cross the module unchanged, some of them equal to frame markers. */
static const uint32_t k_hostile[] = {
    0x00000000u, /* +0 */
    0x80000000u, /* -0 */
    0x00000001u, /* smallest denormal */
    0x807FFFFFu, /* largest negative denormal */
    0x7F800000u, /* +inf */
    0xFF800000u, /* -inf */
    0x7FC00000u, /* quiet NaN */
    0x7F800001u, /* signalling NaN */
    0xFFFFFFFFu, /* NaN, all payload bits set */
    0x7FA5A5A5u, /* signalling NaN with a payload */
    0x24242424u, /* start bytes everywhere */
    0x29211D05u, /* trailer values 5, 29, 33, 41 */
    0x0D0A1113u, /* CR, LF, XON, XOFF */
    0x3F800000u, /* 1.0 */
};
enum { HOSTILE_COUNT = (int)(sizeof k_hostile / sizeof k_hostile[0]) };

/* Reinterprets the bits through a union; a cast would convert the number instead. */
static float from_bits(uint32_t bits) {
    union {
        uint32_t u;
        float f;
    } pun;
    pun.u = bits;
    return pun.f;
}

/* Byte k counted from the low end, whatever the byte order of the machine: for 0x3F800000, k = 2
   gives 0x80 and k = 3 gives 0x3F. */
static uint8_t le_byte(uint32_t bits, unsigned k) {
    return (uint8_t)(bits >> (8u * k));
}

static void snapshot(uint8_t copy[BUF_LEN]) {
    int i;
    for (i = 0; i < BUF_LEN; ++i) {
        copy[i] = Tracelynx_OutPut_Buffer[i];
    }
}

/* Number of bytes that differ from copy outside [from, to). */
static int changed_outside(const uint8_t copy[BUF_LEN], int from, int to) {
    /* With from and to both 0 no index is exempt, so the whole buffer is compared. */
    int i, n = 0;
    for (i = 0; i < BUF_LEN; ++i) {
        if ((i < from || i >= to) && Tracelynx_OutPut_Buffer[i] != copy[i]) {
            ++n;
        }
    }
    return n;
}

static int holds_value(int offset, uint32_t bits) {
    unsigned k;
    for (k = 0; k < 4u; ++k) {
        if (Tracelynx_OutPut_Buffer[offset + (int)k] != le_byte(bits, k)) {
            return 0;
        }
    }
    return 1;
}

/* Has to stay first in the table, because later cases fill the buffer. */
static void case_zero_at_start(void) {
    uint8_t zero[BUF_LEN] = {0};
    CHECK(sizeof Tracelynx_OutPut_Buffer == BUF_LEN);
    CHECK(changed_outside(zero, 0, 0) == 0);
}

static void case_worked_examples(void) {
    /* 1.0 is 0x3F800000 and -2.5 is 0xC0200000, sent low byte first. The trailer equals its own
       index, 4 * n + 1: 5 for one channel, 9 for two. */
    static const uint8_t one[] = {0x24, 0x00, 0x00, 0x80, 0x3F, 0x05};
    static const uint8_t two[] = {0x24, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0x09};
    int i;

    Tracelynx_Get_Channel_Data(1.0f, 1);
    CHECK(Tracelynx_Data_Generate(1) == 6);
    for (i = 0; i < 6; ++i) {
        CHECK(Tracelynx_OutPut_Buffer[i] == one[i]);
    }
    Tracelynx_Get_Channel_Data(1.0f, 1);
    /* Also replaces the trailer 0x05 that the one-channel frame left in byte 5, the first byte of
       channel 2. */
    Tracelynx_Get_Channel_Data(-2.5f, 2);
    CHECK(Tracelynx_Data_Generate(2) == 10);
    for (i = 0; i < 10; ++i) {
        CHECK(Tracelynx_OutPut_Buffer[i] == two[i]);
    }
}

static void case_generate_lengths(void) {
    uint8_t expected[BUF_LEN];
    int n, c;

    for (c = 1; c <= 10; ++c) {
        Tracelynx_Get_Channel_Data(from_bits(0xA5A5A5A5u), (uint8_t)c);
    }
    for (n = 1; n <= 10; ++n) {
        /* Taken anew for each n because the trailers of shorter frames stay behind: byte 5 still
           holds 5 when n = 2 is checked. */
        snapshot(expected);
        expected[0] = 0x24;
        expected[4 * n + 1] = (uint8_t)(4 * n + 1);
        CHECK(Tracelynx_Data_Generate((uint8_t)n) == 4 * n + 2);
        CHECK(changed_outside(expected, 0, 0) == 0); /* start byte and trailer only */
    }
    CHECK(Tracelynx_OutPut_Buffer[41] == 41);
}

static void case_generate_rejects_counts(void) {
    /* Both neighbours of the valid range 1 to 10, and counts whose length misleads in eight bits:
       4 * 128 + 1 = 513 would wrap to 1. */
    static const uint8_t counts[] = {0, 11, 12, 63, 128, 255};
    uint8_t before[BUF_LEN];
    unsigned i;

    Tracelynx_OutPut_Buffer[0] = 0x5A; /* a start byte that a wrongful write would replace */
    for (i = 0; i < sizeof counts; ++i) {
        snapshot(before);
        CHECK(Tracelynx_Data_Generate(counts[i]) == 0);
        CHECK(changed_outside(before, 0, 0) == 0);
    }
}

/* Channel c fills bytes 4 * c - 3 to 4 * c, so channel 1 has 1 to 4 and channel 10 has 37 to 40.
   The number in the low byte tells the channels apart, and the bytes around the slot must stay as
   they were. */
static void case_channel_offsets(void) {
    uint8_t before[BUF_LEN];
    int c;

    for (c = 1; c <= 10; ++c) {
        const uint32_t bits = 0x11223300u + (uint32_t)c;
        snapshot(before);
        Tracelynx_Get_Channel_Data(from_bits(bits), (uint8_t)c);
        CHECK(holds_value(4 * c - 3, bits));
        CHECK(changed_outside(before, 4 * c - 3, 4 * c + 1) == 0);
    }
}

static void case_channel_rejects_numbers(void) {
    /* Channel 0 would start at -3, before the buffer, and channel 11 at 41, on the trailer of a
       full frame. */
    static const uint8_t numbers[] = {0, 11, 12, 64, 255};
    uint8_t before[BUF_LEN];
    unsigned i;

    for (i = 0; i < sizeof numbers; ++i) {
        snapshot(before);
        Tracelynx_Get_Channel_Data(from_bits(0xDEADBEEFu), numbers[i]);
        CHECK(changed_outside(before, 0, 0) == 0);
    }
}

/* Over the HOSTILE_COUNT rounds each pattern passes through each of the ten channels. The values
   are checked after the frame is finished, so a marker written into the wrong byte is caught as
   well. */
static void case_hostile_values(void) {
    int p, c;

    for (p = 0; p < HOSTILE_COUNT; ++p) {
        for (c = 1; c <= 10; ++c) {
            Tracelynx_Get_Channel_Data(from_bits(k_hostile[(p + c) % HOSTILE_COUNT]), (uint8_t)c);
        }
        CHECK(Tracelynx_Data_Generate(10) == 42);
        CHECK(Tracelynx_OutPut_Buffer[0] == 0x24 && Tracelynx_OutPut_Buffer[41] == 41);
        for (c = 1; c <= 10; ++c) {
            CHECK(holds_value(4 * c - 3, k_hostile[(p + c) % HOSTILE_COUNT]));
        }
    }
}

static void case_frames_of_every_length(void) {
    int n, c;

    /* Long frames first, so that every shorter frame sits on stale values of higher channels. */
    for (n = 10; n >= 1; --n) {
        for (c = 1; c <= n; ++c) {
            Tracelynx_Get_Channel_Data(from_bits(k_hostile[(n * 3 + c) % HOSTILE_COUNT]), (uint8_t)c);
        }
        CHECK(Tracelynx_Data_Generate((uint8_t)n) == 4 * n + 2);
        CHECK(Tracelynx_OutPut_Buffer[0] == 0x24 && Tracelynx_OutPut_Buffer[4 * n + 1] == 4 * n + 1);
        for (c = 1; c <= n; ++c) {
            CHECK(holds_value(4 * c - 3, k_hostile[(n * 3 + c) % HOSTILE_COUNT]));
        }
    }
}

static void case_trailer_is_next_channel(void) {
    Tracelynx_Get_Channel_Data(1.0f, 1);
    Tracelynx_Get_Channel_Data(2.0f, 2);
    Tracelynx_Get_Channel_Data(from_bits(0x12345678u), 3);
    CHECK(Tracelynx_Data_Generate(2) == 10);
    CHECK(Tracelynx_OutPut_Buffer[9] == 9);
    /* a three-channel frame without storing channel 3 again carries the old trailer in its value */
    CHECK(Tracelynx_Data_Generate(3) == 14);
    /* Byte 9 serves as trailer of two channels and as low byte of channel 3, so 0x78 has become
       0x09. Senders therefore store their channels again before each frame. */
    CHECK(holds_value(9, 0x12345609u));
    Tracelynx_Get_Channel_Data(from_bits(0x12345678u), 3);
    CHECK(Tracelynx_OutPut_Buffer[9] == 0x78);
    CHECK(holds_value(9, 0x12345678u));
}

static void case_float2byte_any_offset(void) {
    static const uint8_t begs[] = {0, 1, 2, 37, 128, 200, 252, 255};
    /* The largest offset writes bytes 255 to 258, which leaves one guard byte. An index kept in
       eight bits would wrap to 0 there and hit the start of the area. */
    uint8_t area[260];
    unsigned i;
    int j;

    for (i = 0; i < sizeof begs; ++i) {
        /* A signalling NaN with four different bytes, so both a changed value and a swapped byte
           show. */
        float value = from_bits(0x7F80A524u);
        for (j = 0; j < (int)sizeof area; ++j) {
            area[j] = 0xEE;
        }
        Float2Byte(&value, area, begs[i]);
        for (j = 0; j < (int)sizeof area; ++j) {
            const int k = j - begs[i];
            CHECK(area[j] == ((k >= 0 && k < 4) ? le_byte(0x7F80A524u, (unsigned)k) : 0xEE));
        }
    }
}

int dp_run_cases(dp_print_fn print) {
    static const struct {
        const char* name;
        void (*run)(void);
    } cases[] = {
        {"zero_at_start", case_zero_at_start},
        {"worked_examples", case_worked_examples},
        {"generate_lengths", case_generate_lengths},
        {"generate_rejects_counts", case_generate_rejects_counts},
        {"channel_offsets", case_channel_offsets},
        {"channel_rejects_numbers", case_channel_rejects_numbers},
        {"hostile_values", case_hostile_values},
        {"frames_of_every_length", case_frames_of_every_length},
        {"trailer_is_next_channel", case_trailer_is_next_channel},
        {"float2byte_any_offset", case_float2byte_any_offset},
        {"description_lines", case_description_lines},
        {"description_rejects", case_description_rejects},
        {"description_buffer_too_small", case_description_buffer_too_small},
        {"set_command_table", case_set_command_table},
        {"ack_buffer_too_small", case_ack_buffer_too_small},
        {"value_text_table", case_value_text_table},
        {"frames_untouched_by_commands", case_frames_untouched_by_commands},
    };
    unsigned i;

    g_print = print;
    g_failures = 0;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        /* The total before the case; if it has not moved afterwards the case passed, even when
           dp_fail() printed nothing for the later failures. */
        const int before = g_failures;
        g_case = cases[i].name;
        g_case_failures = 0;
        cases[i].run();
        print(g_failures == before ? "ok   " : "FAILED ");
        print(cases[i].name);
        print("\n");
    }
    return g_failures;
}
