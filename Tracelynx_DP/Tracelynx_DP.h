/*
 * Tracelynx_DP: builds Tracelynx channel frames in firmware.
 *
 * A frame of N channels (1 ... 10) is 4N + 2 bytes: 0x24, N IEEE 754 single-precision values in the
 * device's little-endian memory order, and a trailer byte equal to its own offset 4N + 1.
 * Per frame: store every channel 1 ... N with Tracelynx_Get_Channel_Data, call Tracelynx_Data_Generate(N),
 * then send that many bytes of Tracelynx_OutPut_Buffer as one burst followed by a silence of more than 1 ms.
 *
 * Not reentrant: one buffer and no locking. All calls for one frame and its transmission must come from one
 * execution context at a time (no interrupt routine may store values meanwhile).
 */
#ifndef __DATA_PRTOCOL_H
#define __DATA_PRTOCOL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/*! Frame being built; zero at start-up and never cleared, so values of unsent channels stay. */
extern uint8_t Tracelynx_OutPut_Buffer[42];

/*!
 * \brief Copies the four bytes of *target, in memory order, to buf[beg] ... buf[beg + 3]; no bounds check.
 */
void Float2Byte(float* target, uint8_t* buf, uint8_t beg);

/*!
 * \brief Stores Data as the value of channel Channel (1 ... 10) at offset 4 * Channel - 3; other numbers are
 *        ignored.
 * The trailer of an N-channel frame is the first byte of channel N + 1: storing channel N + 1 after
 * Tracelynx_Data_Generate(N) and before the frame is sent spoils that frame.
 */
void Tracelynx_Get_Channel_Data(float Data, uint8_t Channel);

/*!
 * \brief Writes the start byte and the trailer of a frame of Channel_Number channels.
 * \return the frame length 4N + 2 for N = 1 ... 10; 0 for any other N, and then the buffer is untouched.
 */
uint8_t Tracelynx_Data_Generate(uint8_t Channel_Number);

#ifdef __cplusplus
}
#endif

#endif /* __DATA_PRTOCOL_H */
