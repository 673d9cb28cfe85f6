/*
 * Checks the text and command side of the device module: the description lines, the set commands
 * received byte by byte, and the acknowledgements with their value texts. A case starts from
 * forget_all(), registers names and variables, feeds bytes and compares what the module writes
 * into g_area with an exact expected text. Module state, g_area and the two test variables are
 * shared, so skipping that reset lets one case leak into the next. The cases are run from the
 * table in dp_cases.c and report through dp_fail(), directly or by CHECK.
 */
#include "dp_link_cases.h"
#include "dp_cases.h"

#include "Tracelynx_DP.h"

#include <stdint.h>

/* Room for the longest description, 1445 bytes, plus untouched bytes behind it that show an
   overrun. */
enum { AREA = 1600 };

static uint8_t g_area[AREA];
static float g_var1, g_var2;

/* Counted by hand so that the cases need no string.h on the target. */
static int text_length(const char* text) {
    int n = 0;
    while (text[n] != '\0') {
        ++n;
    }
    return n;
}

/* The length is compared first, which keeps the loop inside text; the terminator is not part of
   what the module is expected to write. */
static int holds_text(const uint8_t* buf, int length, const char* text) {
    int i;
    if (length != text_length(text)) {
        return 0;
    }
    for (i = 0; i < length; ++i) {
        if (buf[i] != (uint8_t)text[i]) {
            return 0;
        }
    }
    return 1;
}

/* 0xEE lies outside ASCII, so no byte of an expected line can be mistaken for the fill. */
static void fill_area(void) {
    int i;
    for (i = 0; i < AREA; ++i) {
        g_area[i] = 0xEE;
    }
}

/* Used after a refused call: the module must write nothing at all, not even the part that would
   fit. */
static int area_untouched(void) {
    int i;
    for (i = 0; i < AREA; ++i) {
        if (g_area[i] != 0xEE) {
            return 0;
        }
    }
    return 1;
}

/* Lets the cases compare floats exactly, including NaN, which is unequal to itself. */
static uint32_t bits_of(float value) {
    union {
        float f;
        uint32_t u;
    } pun;
    pun.f = value;
    return pun.u;
}

/* Takes a length because the streams contain zero bytes, where a C string would end. */
static void feed(const char* bytes, int length) {
    int i;
    for (i = 0; i < length; ++i) {
        Tracelynx_Receive_Byte((uint8_t)bytes[i]);
    }
}

/* A command is seven bytes: 0x40, the id, the value low byte first, 0x29. For id 1 and 1.25 =
   0x3FA00000 that is 40 01 00 00 A0 3F 29. */
static void send_set(uint8_t id, uint32_t bits) {
    const char cmd[7] = {0x40,
                         (char)id,
                         (char)(bits & 0xFFu),
                         (char)((bits >> 8) & 0xFFu),
                         (char)((bits >> 16) & 0xFFu),
                         (char)(bits >> 24),
                         0x29};
    feed(cmd, 7);
}

/* Every pending acknowledgement, concatenated into g_area; returns the total length. */
static int drain_acks(void) {
    int total = 0;
    uint16_t n;
    /* A call delivers one line and 0 means nothing is pending. The remaining space shrinks with
       total, so the lines join up without gaps. */
    while ((n = Tracelynx_Ack_Generate(g_area + total, (uint16_t)(AREA - total))) != 0u) {
        total += n;
    }
    return total;
}

/* Leaves nothing described, registered, pending or half-received. */
static void forget_all(void) {
    uint8_t i;
    /* Runs past both valid ranges, 1 to 10 for channels and 1 to 16 for variables; the module
       ignores the numbers outside. Null pointers remove an entry. */
    for (i = 0u; i <= 17u; ++i) {
        Tracelynx_Describe_Channel(i, 0, 0);
        Tracelynx_Register_Variable(i, 0, 0);
    }
    /* A period of 0 drops the period line. */
    Tracelynx_Describe_Period_us(0u);
    /* Six written zeros and the string's terminator make seven bytes, the length of a command, so
       no start byte of an unfinished one remains. The acknowledgements are drained last, once
       nothing can add to them. */
    feed("\0\0\0\0\0\0", 7);
    (void)drain_acks();
}

void case_description_lines(void) {
    /* Channels come first by number, then the period, then variables by id, although the calls
       below arrive in another order. A missing name or unit leaves out its field. */
    static const char expected[] = "#TLX ch=1 name=temp unit=degC\r\n"
                                   "#TLX ch=3 name=pitch\r\n"
                                   "#TLX ch=10 unit=m/s^2\r\n"
                                   "#TLX period_us=4294967295\r\n"
                                   "#TLX var=3 name=kp value=1.25\r\n"
                                   "#TLX var=16 name=~!#%&*()_+[]{}| value=-0.001\r\n";
    int n;

    forget_all();
    Tracelynx_Describe_Channel(3, "pitch", 0);
    Tracelynx_Describe_Channel(1, "temp", "degC");
    Tracelynx_Describe_Channel(10, 0, "m/s^2");
    Tracelynx_Describe_Period_us(4294967295u);
    g_var1 = 1.25f;
    g_var2 = -0.001f;
    Tracelynx_Register_Variable(16, "~!#%&*()_+[]{}|", &g_var2);
    Tracelynx_Register_Variable(3, "kp", &g_var1);
    fill_area();
    n = Tracelynx_Descriptor_Generate(g_area, AREA);
    CHECK(holds_text(g_area, n, expected));
    /* The byte after the text keeps its fill: the module adds no terminator. */
    CHECK(g_area[n] == 0xEE);

    /* the value line shows what the variable holds at generation time; removal drops lines */
    g_var1 = 3.0f;
    Tracelynx_Describe_Channel(1, 0, 0);
    Tracelynx_Describe_Channel(10, 0, 0);
    /* The null address removes the variable even though a name is given. */
    Tracelynx_Register_Variable(16, "ignored", 0);
    Tracelynx_Describe_Period_us(1000u);
    n = Tracelynx_Descriptor_Generate(g_area, AREA);
    CHECK(holds_text(g_area, n, "#TLX ch=3 name=pitch\r\n#TLX period_us=1000\r\n#TLX var=3 name=kp value=3\r\n"));

    forget_all();
    fill_area();
    CHECK(Tracelynx_Descriptor_Generate(g_area, AREA) == 0u);
    CHECK(area_untouched());
}

/* A rejected call has to leave the earlier entry as it was. That is why valid entries are stored
   first and the expected text still shows them at the end, with no trace of the bad calls. */
void case_description_rejects(void) {
    /* Names need 1 to 15 bytes of printable ASCII without space or dollar sign. The degree sign is
       split from the C because a hex escape would otherwise take the C as a further digit. */
    static const char* const bad[] = {
        "",
        "two words",
        "sixteen_bytes_xx",
        "dollar$",
        "tab\there",
        "del\x7f",
        "\xc2\xb0"
        "C",
        "cr\r",
        "nl\n",
    };
    unsigned i;
    uint8_t c;
    int n;

    forget_all();
    g_var1 = 2.0f;
    Tracelynx_Describe_Channel(2, "good", "V");
    Tracelynx_Register_Variable(5, "gain", &g_var1);
    for (i = 0; i < sizeof bad / sizeof bad[0]; ++i) {
        Tracelynx_Describe_Channel(2, bad[i], "V");
        Tracelynx_Describe_Channel(2, "good", bad[i]);
        /* Passes the other variable, so a wrongly accepted call would also show as a changed
           value. */
        Tracelynx_Register_Variable(5, bad[i], &g_var2);
    }
    Tracelynx_Register_Variable(5, 0, &g_var2); /* a variable needs a name */
    for (c = 0u; c < 255u; ++c) {
        if (c == 0u || c > 10u) {
            /* Would appear as "other" if an out-of-range number were wrapped onto a valid entry. */
            Tracelynx_Describe_Channel(c, "other", "x");
        }
        if (c == 0u || c > 16u) {
            Tracelynx_Register_Variable(c, "other", &g_var2);
        }
    }
    Tracelynx_Describe_Channel(3, "fifteen_bytes_x", "fifteen_bytes_y"); /* the longest accepted */
    n = Tracelynx_Descriptor_Generate(g_area, AREA);
    CHECK(holds_text(g_area, n,
                     "#TLX ch=2 name=good unit=V\r\n#TLX ch=3 name=fifteen_bytes_x unit=fifteen_bytes_y\r\n"
                     "#TLX var=5 name=gain value=2\r\n"));
    forget_all();
}

void case_description_buffer_too_small(void) {
    static const char* const names[] = {"ch_1", "ch_2", "ch_3", "ch_4", "ch_5", "ch_6", "ch_7", "ch_8"};
    /* Static, since the module reads the values through the registered addresses when it generates
       the text. */
    static float values[16];
    union {
        uint32_t u;
        float f;
    } longest;
    int full, size;
    uint8_t c;

    forget_all();
    /* the longest description there can be fits TRACELYNX_DESCRIPTOR_MAX exactly */
    for (c = 1u; c <= 10u; ++c) {
        Tracelynx_Describe_Channel(c, "fifteen_bytes_x", "fifteen_bytes_y");
    }
    Tracelynx_Describe_Period_us(4000000000u);
    for (c = 1u; c <= 16u; ++c) {
        longest.u = 0x83AA242Du; /* a longest value text */
        values[c - 1u] = longest.f;
        Tracelynx_Register_Variable(c, "fifteen_bytes_z", &values[c - 1u]);
    }
    fill_area();
    full = Tracelynx_Descriptor_Generate(g_area, AREA);
    /* Nine channel lines of 53 bytes and one of 54, the period line of 27, nine variable lines of
       55 and seven of 56: 531 + 27 + 887 = 1445. */
    CHECK(full == (int)TRACELYNX_DESCRIPTOR_MAX);
    fill_area();
    /* One byte short is enough to refuse the whole text; a description is written completely or
       not at all. */
    CHECK(Tracelynx_Descriptor_Generate(g_area, (uint16_t)(full - 1)) == 0u);
    CHECK(area_untouched());

    forget_all();
    for (c = 1u; c <= 8u; ++c) {
        Tracelynx_Describe_Channel(c, names[c - 1u], 0);
    }
    full = Tracelynx_Descriptor_Generate(g_area, AREA);
    /* A line such as "#TLX ch=1 name=ch_1" has 19 characters and CR LF, 21 bytes. */
    CHECK(full == 8 * 21);
    /* Steps of 7 cut each line at its start and at two places inside. At 21, 42 and so on whole
       lines would fit, and still nothing may be written. */
    for (size = 0; size < full; size += 7) {
        fill_area();
        CHECK(Tracelynx_Descriptor_Generate(g_area, (uint16_t)size) == 0u);
        CHECK(area_untouched());
    }
    fill_area();
    CHECK(Tracelynx_Descriptor_Generate(g_area, (uint16_t)full) == full);
    CHECK(g_area[full] == 0xEE);
    forget_all();
}

/* Byte streams fed at once into a fresh receiver with variables 1 (kp) and 2 (ki) registered at 7.0. */
typedef struct {
    /* Reported when the row fails. */
    const char* what;
    const char* bytes;
    /* Stored because the bytes may include zeros. */
    int length;
    uint32_t var1; /* bits expected in variable 1 afterwards */
    uint32_t var2;
    const char* acks; /* every acknowledgement line, in order */
} set_case;

/* Expands to two values, pointer and length, and needs a string literal: sizeof counts its zero
   bytes, and the 1 taken off is the terminator. */
#define BYTES(s) s, (int)(sizeof s - 1)
/* The bits of 7.0f, the value that shows a variable was not written. */
#define SEVEN 0x40E00000u
#define SET1_125 "@\x01\x00\x00\xa0\x3f)" /* variable 1 = 1.25 */
#define SET2_M2 "@\x02\x00\x00\x00\xc0)"  /* variable 2 = -2 */
#define ACK1_125 "#TLX ack var=1 value=1.25\r\n"
#define ACK2_M2 "#TLX ack var=2 value=-2\r\n"

/* Acknowledgements come out by id and before the naks; naks keep their order of arrival, and four
   of them can wait. A start byte standing where the trailer belongs still opens the next command.
   In "a taken command is not reused" the value byte 0x40 and the bytes after it, 40 29 00 00 A0 3F
   29, look like a command for id 41, yet no nak may follow, because those bytes were already used. */
static const set_case k_set_cases[] = {
    {"valid", BYTES(SET1_125), 0x3FA00000u, SEVEN, ACK1_125},
    {"valid, value bytes like markers", BYTES("@\x02\x29\x40\x29\x40)"), SEVEN, 0x40294029u,
     "#TLX ack var=2 value=2.644541\r\n"},
    {"garbage before", BYTES("xyz\x29\x00\xff" SET1_125), 0x3FA00000u, SEVEN, ACK1_125},
    {"garbage holding starts", BYTES("@@\x01@" SET1_125), 0x3FA00000u, SEVEN, ACK1_125},
    {"wrong trailer", BYTES("@\x01\x00\x00\xa0\x3f("), SEVEN, SEVEN, ""},
    {"wrong trailer, then valid", BYTES("@\x01\x00\x00\xa0\x3f(" SET2_M2), SEVEN, 0xC0000000u, ACK2_M2},
    {"broken by a start byte", BYTES("@\x01\x00\x00\x00\x00" SET2_M2), SEVEN, 0xC0000000u, ACK2_M2},
    {"truncated, then valid", BYTES("@\x01\x00" SET2_M2), SEVEN, 0xC0000000u, ACK2_M2},
    {"only a part", BYTES("@\x01\x00\x00\xa0"), SEVEN, SEVEN, ""},
    {"trailer alone", BYTES(")))))))"), SEVEN, SEVEN, ""},
    {"too long", BYTES("@\x01\x00\x00\xa0\x3f\x00)"), SEVEN, SEVEN, ""},
    {"unknown id 9", BYTES("@\x09\x00\x00\xa0\x3f)"), SEVEN, SEVEN, "#TLX nak var=9\r\n"},
    {"unknown ids 0, 17, 255", BYTES("@\x00\x00\x00\xa0\x3f)@\x11\x00\x00\xa0\x3f)@\xff\x00\x00\xa0\x3f)"), SEVEN,
     SEVEN, "#TLX nak var=0\r\n#TLX nak var=17\r\n#TLX nak var=255\r\n"},
    {"unregistered id 3", BYTES("@\x03\x00\x00\xa0\x3f)"), SEVEN, SEVEN, "#TLX nak var=3\r\n"},
    {"nak, then valid", BYTES("@\x09\x00\x00\xa0\x3f)" SET1_125), 0x3FA00000u, SEVEN, ACK1_125 "#TLX nak var=9\r\n"},
    {"two variables, acks in id order", BYTES(SET2_M2 SET1_125), 0x3FA00000u, 0xC0000000u, ACK1_125 ACK2_M2},
    {"one variable twice: one ack, last value", BYTES(SET1_125 "@\x01\x00\x00\x80\x3f)"), 0x3F800000u, SEVEN,
     "#TLX ack var=1 value=1\r\n"},
    {"a taken command is not reused", BYTES("@\x01\x00\x00\xa0\x40)\x00\x00\xa0\x3f)"), 0x40A00000u, SEVEN,
     "#TLX ack var=1 value=5\r\n"},
    {"five naks: the fifth is lost",
     BYTES("@\x09\x00\x00\x00\x00)@\x0a\x00\x00\x00\x00)@\x0b\x00\x00\x00\x00)"
           "@\x0c\x00\x00\x00\x00)@\x0d\x00\x00\x00\x00)"),
     SEVEN, SEVEN, "#TLX nak var=9\r\n#TLX nak var=10\r\n#TLX nak var=11\r\n#TLX nak var=12\r\n"},
    {"nan written as sent", BYTES("@\x01\x01\x00\xc0\x7f)"), 0x7FC00001u, SEVEN, "#TLX ack var=1 value=nan\r\n"},
};

void case_set_command_table(void) {
    unsigned i;

    for (i = 0; i < sizeof k_set_cases / sizeof k_set_cases[0]; ++i) {
        const set_case* c = &k_set_cases[i];
        int n;
        /* Gives each row an empty receiver and no pending lines, so the rows do not depend on
           their order. */
        forget_all();
        g_var1 = 7.0f;
        g_var2 = 7.0f;
        Tracelynx_Register_Variable(1, "kp", &g_var1);
        Tracelynx_Register_Variable(2, "ki", &g_var2);
        feed(c->bytes, c->length);
        n = drain_acks();
        /* The variables are compared as bits, so the NaN row can check its payload while the text
           just says nan. */
        if (bits_of(g_var1) != c->var1 || bits_of(g_var2) != c->var2 || !holds_text(g_area, n, c->acks)) {
            dp_fail(c->what);
        }
    }
    forget_all();
}

/* A refused acknowledgement has to stay pending: after 39 attempts with sizes 0 to 38 the same
   line is still delivered at the full size. */
void case_ack_buffer_too_small(void) {
    static const char line[] = "#TLX ack var=16 value=-1.00000075e-36\r\n";
    int size;

    forget_all();
    Tracelynx_Register_Variable(16, "deep", &g_var1);
    send_set(16, 0x83AA242Du); /* a longest value text */
    for (size = 0; size < (int)TRACELYNX_ACK_MAX; ++size) {
        fill_area();
        CHECK(Tracelynx_Ack_Generate(g_area, (uint16_t)size) == 0u);
        CHECK(area_untouched());
    }
    CHECK(sizeof line - 1 == TRACELYNX_ACK_MAX);
    fill_area();
    CHECK(holds_text(g_area, Tracelynx_Ack_Generate(g_area, TRACELYNX_ACK_MAX), line));
    /* A delivered line is gone, so the next call has nothing to write. */
    CHECK(Tracelynx_Ack_Generate(g_area, AREA) == 0u);

    send_set(9, 0u);
    fill_area();
    /* The nak line is 14 characters and CR LF, 16 bytes, so 15 is one short. */
    CHECK(Tracelynx_Ack_Generate(g_area, 15) == 0u);
    CHECK(area_untouched());
    CHECK(holds_text(g_area, Tracelynx_Ack_Generate(g_area, 16), "#TLX nak var=9\r\n"));
    forget_all();
}

/* Shortest texts that read back as the same float; the host test checks millions more against the C++ library. */
static const struct {
    /* Plain notation reaches down to 0.0001 and up to nine digits; 1e-5 and 1e9 use an exponent
       because that is shorter. Zeros may fill up the places: 0x4D000000 is 134217728, but 13421773
       followed by a 0 already reads back as the same float. */
    uint32_t bits;
    const char* text;
} k_value_texts[] = {
    {0x3FA00000u, "1.25"},
    {0x3DCCCCCDu, "0.1"},
    {0x3EAAAAABu, "0.33333334"},
    {0x4B800000u, "16777216"},
    {0x4E6E6B28u, "1e9"},
    {0x4E6E6B27u, "999999940"},
    {0x4CEB79A3u, "123456790"},
    {0x38D1B717u, "0.0001"},
    {0x3727C5ACu, "1e-5"},
    {0x7F7FFFFFu, "3.4028235e38"},
    {0x00800000u, "1.1754944e-38"},
    {0x80800000u, "-1.1754944e-38"},
    {0x00000001u, "1e-45"},
    {0x007FFFFFu, "1.1754942e-38"},
    {0x807FFFFFu, "-1.1754942e-38"},
    {0x80000000u, "-0"},
    {0x00000000u, "0"},
    {0x7F800000u, "inf"},
    {0xFF800000u, "-inf"},
    {0x7FC00000u, "nan"},
    {0xFFFFFFFFu, "nan"},
    {0x42C80000u, "100"},
    {0x3F000000u, "0.5"},
    {0x3A83126Fu, "0.001"},
    {0xC2F6E979u, "-123.456"},
    {0x4D000000u, "134217730"},
    {0x3F800001u, "1.0000001"},
    {0x3F7FFFFFu, "0.99999994"},
    {0x24242424u, "3.5592444e-17"},
    {0x83AA242Du, "-1.00000075e-36"},
};

/* Sends each bit pattern as a set command and reads its value text from the acknowledgement, which
   covers receiving, storing and formatting in one pass. */
void case_value_text_table(void) {
    static const char prefix[] = "#TLX ack var=1 value=";
    unsigned i;

    forget_all();
    Tracelynx_Register_Variable(1, "x", &g_var1);
    for (i = 0; i < sizeof k_value_texts / sizeof k_value_texts[0]; ++i) {
        const int want = text_length(k_value_texts[i].text);
        int n, k, ok;
        send_set(1, k_value_texts[i].bits);
        n = Tracelynx_Ack_Generate(g_area, AREA);
        /* For "1.25" the line must have 21 + 4 + 2 = 27 bytes. The length is tested first, so a
           result of 0 never leads to an index before g_area. */
        ok = n == (int)sizeof prefix - 1 + want + 2 && g_area[n - 2] == '\r' && g_area[n - 1] == '\n';
        for (k = 0; ok && k < (int)sizeof prefix - 1; ++k) {
            ok = g_area[k] == (uint8_t)prefix[k];
        }
        for (k = 0; ok && k < want; ++k) {
            ok = g_area[(int)sizeof prefix - 1 + k] == (uint8_t)k_value_texts[i].text[k];
        }
        if (!ok) {
            /* The expected text names the failing row. */
            dp_fail(k_value_texts[i].text);
        }
    }
    forget_all();
}

/* Commands and descriptions must not use the frame buffer as scratch space, or a frame being sent
   would be damaged. The stream holds one accepted and one unknown id, so both kinds of answer are
   produced between the two comparisons. */
void case_frames_untouched_by_commands(void) {
    uint8_t before[42];
    int i;

    Tracelynx_Get_Channel_Data(1.0f, 1);
    (void)Tracelynx_Data_Generate(1);
    for (i = 0; i < 42; ++i) {
        before[i] = Tracelynx_OutPut_Buffer[i];
    }
    forget_all();
    Tracelynx_Describe_Channel(1, "a", "b");
    Tracelynx_Register_Variable(1, "x", &g_var1);
    feed(BYTES(SET1_125 "@\x09\x00\x00\x00\x00)"));
    (void)Tracelynx_Descriptor_Generate(g_area, AREA);
    (void)drain_acks();
    for (i = 0; i < 42; ++i) {
        CHECK(Tracelynx_OutPut_Buffer[i] == before[i]);
    }
    forget_all();
}
