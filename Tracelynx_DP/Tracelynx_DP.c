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
        Float2Byte(&Data, Tracelynx_OutPut_Buffer, (uint8_t)(4u * Channel - 3u));
    }
}

uint8_t Tracelynx_Data_Generate(uint8_t Channel_Number) {
    unsigned int trailer;

    if (Channel_Number == 0u || Channel_Number > TRACELYNX_MAX_CHANNELS) {
        return 0u;
    }
    trailer = 4u * Channel_Number + 1u;
    Tracelynx_OutPut_Buffer[0] = TRACELYNX_START_BYTE;
    Tracelynx_OutPut_Buffer[trailer] = (uint8_t)trailer;
    return (uint8_t)(trailer + 1u);
}
