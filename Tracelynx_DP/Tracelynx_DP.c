/*
 * Packs float channels into a binary frame in one static buffer, with a text and command path
 * beside it. Names, units, the period and variable pointers sit in static tables from which the
 * description lines are written. Received bytes slide through a window; a complete set command
 * stores into its registered variable and raises a counter, which the acknowledgement generator
 * later compares with its own to decide what to send. Values become text through exact integer
 * arithmetic.
 */
#include "Tracelynx_DP.h"

#define TRACELYNX_START_BYTE 0x24u
#define TRACELYNX_MAX_CHANNELS 10u

uint8_t Tracelynx_OutPut_Buffer[42];

void Float2Byte(float* target, uint8_t* buf, uint8_t beg) {
    /* Character access keeps the float's bit pattern whatever it is (NaN payloads, denormals). */
    const unsigned char* bytes = (const unsigned char*)target;
    unsigned int offset = beg;
    unsigned int i;

    for (i = 0u; i < 4u; ++i) {
        buf[offset + i] = bytes[i];
    }
}

void Tracelynx_Get_Channel_Data(float Data, uint8_t Channel) {
    if (Channel >= 1u && Channel <= TRACELYNX_MAX_CHANNELS) {
        /* Data is this call's own copy, so its address can be passed on. Channel 1 fills bytes 1
           to 4 and channel 10 bytes 37 to 40, which leaves bytes 0 and 41 to the frame marks. */
        Float2Byte(&Data, Tracelynx_OutPut_Buffer, (uint8_t)(4u * Channel - 3u));
    }
}

uint8_t Tracelynx_Data_Generate(uint8_t Channel_Number) {
    unsigned int trailer;

    if (Channel_Number == 0u || Channel_Number > TRACELYNX_MAX_CHANNELS) {
        return 0u;
    }
    /* For 3 channels the trailer sits at offset 13 and the length is 14; for 10 it is offset 41,
       the last byte of the buffer, and the length is 42. */
    trailer = 4u * Channel_Number + 1u;
    Tracelynx_OutPut_Buffer[0] = TRACELYNX_START_BYTE;
    Tracelynx_OutPut_Buffer[trailer] = (uint8_t)trailer;
    return (uint8_t)(trailer + 1u);
}

/* ---- self-description and set commands ---- */

#define TRACELYNX_SET_START 0x40u
#define TRACELYNX_SET_TRAILER 0x29u
#define TRACELYNX_SET_LENGTH 7u
#define TRACELYNX_NAK_SLOTS 4u /* a power of two: the counters wrap at 256 */

typedef struct {
    const char* name;
    const char* unit;
} tracelynx_channel_text;

typedef struct {
    const char* name;
    float* variable;
} tracelynx_variable;

static tracelynx_channel_text s_channels[TRACELYNX_MAX_CHANNELS];
static uint32_t s_period_us;
static tracelynx_variable s_variables[TRACELYNX_MAX_VARIABLES];

/* Receive state, written by Tracelynx_Receive_Byte only. */
static uint8_t s_window[TRACELYNX_SET_LENGTH];
static uint8_t s_window_fill;

/* Pending acknowledgements as single-writer counters: the receiver only increments the posted ones, the generator
 * only copies them into the taken ones, so no read-modify-write is shared between the two contexts. */
static volatile uint8_t s_ack_posted[TRACELYNX_MAX_VARIABLES + 1u];
static volatile uint8_t s_ack_taken[TRACELYNX_MAX_VARIABLES + 1u];
static volatile uint8_t s_nak_ids[TRACELYNX_NAK_SLOTS];
static volatile uint8_t s_nak_posted;
static volatile uint8_t s_nak_taken;

/* Accepts 1 to TRACELYNX_NAME_MAX characters. Blanks are refused because they separate the fields
   of a line, and the frame start byte because it must not occur in text. */
static int tracelynx_valid_text(const char* text) {
    unsigned int n = 0u;

    if (text == 0) {
        return 0;
    }
    while (text[n] != '\0') {
        const unsigned char c = (unsigned char)text[n];
        /* The sixteenth acceptable character raises n to 16 and ends the scan, so a long text is
           read no further than that. */
        if (c < 0x21u || c > 0x7Eu || c == TRACELYNX_START_BYTE || ++n > TRACELYNX_NAME_MAX) {
            return 0;
        }
    }
    return n > 0u;
}

void Tracelynx_Describe_Channel(uint8_t channel, const char* name, const char* unit) {
    /* Both texts are checked before either is stored, so a bad unit also leaves the old name in
       place. */
    if (channel < 1u || channel > TRACELYNX_MAX_CHANNELS || (name != 0 && !tracelynx_valid_text(name)) ||
        (unit != 0 && !tracelynx_valid_text(unit))) {
        return;
    }
    s_channels[channel - 1u].name = name;
    s_channels[channel - 1u].unit = unit;
}

void Tracelynx_Describe_Period_us(uint32_t period_us) {
    s_period_us = period_us;
}

void Tracelynx_Register_Variable(uint8_t id, const char* name, float* variable) {
    /* The name is checked only when a variable is given, so a null variable clears the id whatever
       name comes with it. */
    if (id < 1u || id > TRACELYNX_MAX_VARIABLES || (variable != 0 && !tracelynx_valid_text(name))) {
        return;
    }
    s_variables[id - 1u].name = variable != 0 ? name : 0;
    s_variables[id - 1u].variable = variable;
}

/* ---- exact shortest number text ---- */

/* Unsigned integers of 7 words, least significant first: enough for 2^151 * 10^2, the largest operand of a float's
 * digit generation. */
#define TRACELYNX_BIG_WORDS 7u

typedef struct {
    uint32_t w[TRACELYNX_BIG_WORDS];
} tracelynx_big;

/* Sets a to value * 2^shift; shift must stay below 224. For value 0x80000001 and shift 33, word 1
   becomes 2 and word 2 becomes 1. */
static void big_set(tracelynx_big* a, uint32_t value, unsigned int shift) {
    unsigned int i;
    for (i = 0u; i < TRACELYNX_BIG_WORDS; ++i) {
        a->w[i] = 0u;
    }
    a->w[shift / 32u] = value << (shift % 32u);
    /* A zero remainder must skip this: shifting a 32-bit word by 32 is undefined in C. */
    if (shift % 32u != 0u && shift / 32u + 1u < TRACELYNX_BIG_WORDS) {
        a->w[shift / 32u + 1u] = value >> (32u - shift % 32u);
    }
}

static void big_mul_small(tracelynx_big* a, uint32_t factor) {
    uint64_t carry = 0u;
    unsigned int i;
    for (i = 0u; i < TRACELYNX_BIG_WORDS; ++i) {
        /* The largest product plus the largest carry still fits in 64 bits. A carry out of the top
           word is dropped, so callers must keep their numbers within seven words. */
        const uint64_t p = (uint64_t)a->w[i] * factor + carry;
        a->w[i] = (uint32_t)p;
        carry = p >> 32;
    }
}

static void big_add(tracelynx_big* sum, const tracelynx_big* a, const tracelynx_big* b) {
    uint64_t carry = 0u;
    unsigned int i;
    for (i = 0u; i < TRACELYNX_BIG_WORDS; ++i) {
        const uint64_t s = (uint64_t)a->w[i] + b->w[i] + carry;
        sum->w[i] = (uint32_t)s;
        carry = s >> 32;
    }
}

/* Needs a >= b, which the digit loop checks with big_cmp before each call; otherwise the result
   would wrap. */
static void big_sub(tracelynx_big* a, const tracelynx_big* b) {
    uint32_t borrow = 0u;
    unsigned int i;
    for (i = 0u; i < TRACELYNX_BIG_WORDS; ++i) {
        const uint32_t x = a->w[i];
        const uint32_t d = x - b->w[i] - borrow;
        borrow = (x < b->w[i] || (x == b->w[i] && borrow != 0u)) ? 1u : 0u;
        a->w[i] = d;
    }
}

static int big_cmp(const tracelynx_big* a, const tracelynx_big* b) {
    unsigned int i = TRACELYNX_BIG_WORDS;
    while (i-- > 0u) {
        if (a->w[i] != b->w[i]) {
            return a->w[i] < b->w[i] ? -1 : 1;
        }
    }
    return 0;
}

/* Shortest digits that read back as the same float (free-format digit generation of Steele and White with exact
 * integers, boundaries inclusive for an even mantissa as round-to-nearest-even readers treat them).
 * Writes 1 ... 9 digits and returns their count; *point is the decimal exponent of the first digit's left side. */
static unsigned int tracelynx_shortest_digits(uint32_t mantissa, int exponent, int unequal_gaps, char digits[9],
                                              int* point) {
    /* The value is r / s, while m_plus / s and m_minus / s are half the distance to the next float
       above and below. For 1.0 (mantissa 2^23, exponent -23, unequal gaps) r and s are both 2^25,
       m_plus is 2 and m_minus is 1. */
    tracelynx_big r, s, m_plus, m_minus, t;
    const int inclusive = (mantissa & 1u) == 0u;
    unsigned int n = 0u;
    int k = 0;

    /* With unequal gaps the mantissa is a power of two and the float below is half as far away as
       the one above; the extra factor of 2 keeps m_minus a whole number. */
    if (exponent >= 0) {
        big_set(&r, mantissa, (unsigned int)exponent + (unequal_gaps ? 2u : 1u));
        big_set(&s, unequal_gaps ? 4u : 2u, 0u);
        big_set(&m_plus, 1u, (unsigned int)exponent + (unequal_gaps ? 1u : 0u));
        big_set(&m_minus, 1u, (unsigned int)exponent);
    } else {
        big_set(&r, mantissa, unequal_gaps ? 2u : 1u);
        big_set(&s, 1u, (unsigned int)(-exponent) + (unequal_gaps ? 2u : 1u));
        big_set(&m_plus, unequal_gaps ? 2u : 1u, 0u);
        big_set(&m_minus, 1u, 0u);
    }
    for (;;) { /* scale so that the high boundary lies in [0.1, 1) of s */
        big_add(&t, &r, &m_plus);
        if (big_cmp(&t, &s) < (inclusive ? 0 : 1)) {
            break;
        }
        big_mul_small(&s, 10u);
        ++k;
    }
    /* For small values the numerators grow instead of s. After any step of the loop above this one
       exits at once, so k moves in one direction only. */
    for (;;) {
        big_add(&t, &r, &m_plus);
        big_mul_small(&t, 10u);
        if (big_cmp(&t, &s) >= (inclusive ? 0 : 1)) {
            break;
        }
        big_mul_small(&r, 10u);
        big_mul_small(&m_plus, 10u);
        big_mul_small(&m_minus, 10u);
        --k;
    }
    *point = k;
    for (;;) {
        int low, high;
        unsigned int d = 0u;

        big_mul_small(&r, 10u);
        big_mul_small(&m_plus, 10u);
        big_mul_small(&m_minus, 10u);
        while (big_cmp(&r, &s) >= 0) {
            big_sub(&r, &s);
            ++d;
        }
        /* low means the digits so far already read back as this float, high that they do with the
           last digit raised by one. If both hold, the remainder decides, and exactly half rounds
           up. */
        low = big_cmp(&r, &m_minus) < (inclusive ? 1 : 0);
        big_add(&t, &r, &m_plus);
        high = big_cmp(&t, &s) > (inclusive ? -1 : 0);
        if (low && high) {
            big_add(&t, &r, &r);
            high = big_cmp(&t, &s) >= 0;
            low = !high;
        }
        /* d + 1 cannot reach 10: r + m_plus stayed within s before the tenfold step, so after a
           digit 9 high is false. */
        digits[n++] = (char)('0' + d + (low ? 0u : high ? 1u : 0u));
        if (low || high || n == 9u) {
            return n;
        }
    }
}

/* Writes the value text of bits (at most TRACELYNX_VALUE_TEXT_MAX bytes, no terminator) and returns its length:
 * plain decimals from 0.0001 to below 1e9, otherwise d.ddde-x; "nan", "inf", "-inf", "0", "-0". */
static unsigned int tracelynx_value_text(uint32_t bits, char* out) {
    const uint32_t field = (bits >> 23) & 0xFFu;
    const uint32_t fraction = bits & 0x7FFFFFu;
    char digits[9];
    unsigned int n = 0u, count, i;
    int point, e;

    /* NaN is handled before the sign, so a NaN with its sign bit set also gives plain nan. */
    if (field == 0xFFu && fraction != 0u) {
        out[0] = 'n', out[1] = 'a', out[2] = 'n';
        return 3u;
    }
    if ((bits >> 31) != 0u) {
        out[n++] = '-';
    }
    if (field == 0xFFu) {
        out[n] = 'i', out[n + 1u] = 'n', out[n + 2u] = 'f';
        return n + 3u;
    }
    if (field == 0u && fraction == 0u) {
        out[n] = '0';
        return n + 1u;
    }
    /* A normal float is (fraction + 2^23) * 2^(field - 150); a subnormal has no hidden bit and the
       fixed exponent -149. At field 1 the floats below are subnormals with the same spacing, so
       the gaps are equal there. */
    count = field == 0u ? tracelynx_shortest_digits(fraction, -149, 0, digits, &point)
                        : tracelynx_shortest_digits(fraction | 0x800000u, (int)field - 150,
                                                    fraction == 0u && field > 1u, digits, &point);
    /* point counts the digits before the decimal point: digits 125 with point 2 give 12.5, digits
       15 with point 4 give 1500, and digit 1 with point -3 gives 0.0001. */
    if (point >= -3 && point <= 9) {
        if (point <= 0) {
            out[n++] = '0';
            out[n++] = '.';
            for (e = point; e < 0; ++e) {
                out[n++] = '0';
            }
        }
        for (i = 0u; i < count || (int)i < point; ++i) {
            if ((int)i == point && point > 0) {
                out[n++] = '.';
            }
            out[n++] = i < count ? digits[i] : '0';
        }
        return n;
    }
    out[n++] = digits[0];
    if (count > 1u) {
        out[n++] = '.';
        for (i = 1u; i < count; ++i) {
            out[n++] = digits[i];
        }
    }
    out[n++] = 'e';
    /* point places the decimal point before the first digit, this notation after it, hence one
       less: 1e9 has point 10 and exponent 9. */
    e = point - 1;
    if (e < 0) {
        out[n++] = '-';
        e = -e;
    }
    if (e >= 10) {
        out[n++] = (char)('0' + e / 10);
    }
    out[n++] = (char)('0' + e % 10);
    return n;
}

/* ---- line writing ---- */

/* Counts every byte; stores it only while a buffer is given and has room. */
typedef struct {
    uint8_t* buf;
    uint32_t size;
    uint32_t length;
} tracelynx_writer;

static void put_bytes(tracelynx_writer* w, const char* text, uint32_t n) {
    uint32_t i;
    for (i = 0u; i < n; ++i, ++w->length) {
        if (w->buf != 0 && w->length < w->size) {
            w->buf[w->length] = (uint8_t)text[i];
        }
    }
}

static void put_text(tracelynx_writer* w, const char* text) {
    uint32_t n = 0u;
    while (text[n] != '\0') {
        ++n;
    }
    put_bytes(w, text, n);
}

static void put_unsigned(tracelynx_writer* w, uint32_t value) {
    char digits[10];
    unsigned int n = 0u;
    do {
        digits[n++] = (char)('0' + value % 10u);
        value /= 10u;
    } while (value != 0u);
    while (n-- > 0u) {
        put_bytes(w, &digits[n], 1u);
    }
}

static void put_value(tracelynx_writer* w, float value) {
    union {
        float f;
        uint32_t u;
    } pun;
    char text[TRACELYNX_VALUE_TEXT_MAX];
    /* The converter works on the bit pattern alone. text gets no terminator, so the returned
       length bounds the copy. */
    pun.f = value;
    put_bytes(w, text, tracelynx_value_text(pun.u, text));
}

/* The description lines; values[] holds one snapshot of every variable so that both passes write the same text. */
static void write_description(tracelynx_writer* w, const float values[TRACELYNX_MAX_VARIABLES]) {
    unsigned int i;

    for (i = 0u; i < TRACELYNX_MAX_CHANNELS; ++i) {
        const tracelynx_channel_text* c = &s_channels[i];
        if (c->name == 0 && c->unit == 0) {
            continue;
        }
        put_text(w, "#TLX ch=");
        put_unsigned(w, i + 1u);
        if (c->name != 0) {
            put_text(w, " name=");
            put_text(w, c->name);
        }
        if (c->unit != 0) {
            put_text(w, " unit=");
            put_text(w, c->unit);
        }
        put_text(w, "\r\n");
    }
    if (s_period_us != 0u) {
        put_text(w, "#TLX period_us=");
        put_unsigned(w, s_period_us);
        put_text(w, "\r\n");
    }
    for (i = 0u; i < TRACELYNX_MAX_VARIABLES; ++i) {
        if (s_variables[i].variable == 0) {
            continue;
        }
        put_text(w, "#TLX var=");
        put_unsigned(w, i + 1u);
        put_text(w, " name=");
        put_text(w, s_variables[i].name);
        put_text(w, " value=");
        put_value(w, values[i]);
        put_text(w, "\r\n");
    }
}

uint16_t Tracelynx_Descriptor_Generate(uint8_t* buf, uint16_t size) {
    float values[TRACELYNX_MAX_VARIABLES];
    tracelynx_writer w;
    unsigned int i;

    for (i = 0u; i < TRACELYNX_MAX_VARIABLES; ++i) {
        values[i] = s_variables[i].variable != 0 ? *s_variables[i].variable : 0.0f;
    }
    w.buf = 0;
    w.size = 0u;
    w.length = 0u;
    /* The first pass has no buffer and only counts. Writing starts once the total is known to fit,
       so a refusal leaves buf untouched. */
    write_description(&w, values);
    if (w.length == 0u || w.length > size) {
        return 0u;
    }
    w.buf = buf;
    w.size = size;
    w.length = 0u;
    write_description(&w, values);
    return (uint16_t)w.length;
}

void Tracelynx_Receive_Byte(uint8_t byte) {
    unsigned int i;
    uint8_t id;

    for (i = 1u; i < TRACELYNX_SET_LENGTH; ++i) {
        s_window[i - 1u] = s_window[i];
    }
    s_window[TRACELYNX_SET_LENGTH - 1u] = byte;
    if (s_window_fill < TRACELYNX_SET_LENGTH) {
        ++s_window_fill;
    }
    /* The fill count matters after a taken command: its bytes are still in the window but cannot
       match again until seven new ones have come in. */
    if (s_window_fill < TRACELYNX_SET_LENGTH || s_window[0] != TRACELYNX_SET_START || byte != TRACELYNX_SET_TRAILER) {
        return;
    }
    s_window_fill = 0u;
    id = s_window[1];
    if (id >= 1u && id <= TRACELYNX_MAX_VARIABLES && s_variables[id - 1u].variable != 0) {
        union {
            uint32_t u;
            float f;
        } pun;
        /* Shifts assemble the value independently of the target's byte order: 1.25 arrives as 00
           00 A0 3F and gives 0x3FA00000. */
        pun.u = (uint32_t)s_window[2] | (uint32_t)s_window[3] << 8 | (uint32_t)s_window[4] << 16 |
                (uint32_t)s_window[5] << 24;
        *s_variables[id - 1u].variable = pun.f;
        s_ack_posted[id] = (uint8_t)(s_ack_posted[id] + 1u);
    } else if ((uint8_t)(s_nak_posted - s_nak_taken) < TRACELYNX_NAK_SLOTS) {
        /* The cast in the test keeps the distance right across the wrap: posted 1 and taken 254
           give 3 waiting, so one more fits. With four waiting the nak is dropped. */
        s_nak_ids[s_nak_posted % TRACELYNX_NAK_SLOTS] = id;
        /* Raised after the slot is filled, so the generator never sees a count whose id is not
           stored yet. */
        s_nak_posted = (uint8_t)(s_nak_posted + 1u);
    }
}

uint16_t Tracelynx_Ack_Generate(uint8_t* buf, uint16_t size) {
    uint8_t line[TRACELYNX_ACK_MAX];
    tracelynx_writer w;
    unsigned int id;

    w.buf = line;
    w.size = sizeof line;
    w.length = 0u;
    for (id = 1u; id <= TRACELYNX_MAX_VARIABLES; ++id) {
        /* This one read is used throughout. If a command arrives after it, the posted count moves
           ahead of the value stored as taken, and the id stays pending for another line. */
        const uint8_t posted = s_ack_posted[id];
        if (posted == s_ack_taken[id]) {
            continue;
        }
        if (s_variables[id - 1u].variable != 0) {
            put_text(&w, "#TLX ack var=");
            put_unsigned(&w, id);
            put_text(&w, " value=");
            put_value(&w, *s_variables[id - 1u].variable);
        } else {
            put_text(&w, "#TLX nak var=");
            put_unsigned(&w, id);
        }
        put_text(&w, "\r\n");
        if (w.length > size) {
            return 0u;
        }
        s_ack_taken[id] = posted;
        break;
    }
    if (w.length == 0u && s_nak_taken != s_nak_posted) {
        const uint8_t taken = s_nak_taken;
        put_text(&w, "#TLX nak var=");
        put_unsigned(&w, s_nak_ids[taken % TRACELYNX_NAK_SLOTS]);
        put_text(&w, "\r\n");
        if (w.length > size) {
            return 0u;
        }
        /* Advancing the count frees the slot for the receiver, so the id must be read out first. */
        s_nak_taken = (uint8_t)(taken + 1u);
    }
    for (id = 0u; id < w.length; ++id) {
        buf[id] = line[id];
    }
    return (uint16_t)w.length;
}
