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
 *
 * Self-description and set commands (text lines of printable ASCII, each "#TLX " ... CR LF, never a '$'):
 * describe channels, the period and variables once at start-up, send Tracelynx_Descriptor_Generate's lines after
 * reset, feed every received byte to Tracelynx_Receive_Byte and send Tracelynx_Ack_Generate's lines as they come.
 * A set command is 7 bytes: 0x40, the variable id 1 ... 16, the value as an IEEE 754 single in little-endian byte
 * order, 0x29.
 * Contexts: Tracelynx_Receive_Byte may run in the receive interrupt (one context only). The Describe and Register
 * calls run before that interrupt is enabled (or with it masked). Tracelynx_Descriptor_Generate and
 * Tracelynx_Ack_Generate run in one other context and never concurrently with each other; the interrupt may
 * preempt them. A registered float is written with one 32-bit store, so the target must make aligned word
 * accesses atomic (every Cortex-M does); elsewhere feed the bytes from the same loop that reads the variables.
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

/*! Longest name or unit: printable ASCII 0x21 ... 0x7E without '$'. */
#define TRACELYNX_NAME_MAX 15u
/*! Highest variable id; ids are 1 ... TRACELYNX_MAX_VARIABLES. */
#define TRACELYNX_MAX_VARIABLES 16u
/*! Longest value text ("-1.00000075e-36"). */
#define TRACELYNX_VALUE_TEXT_MAX 15u
/*! A buffer of this size always holds every description line (ten channels, a period, sixteen variables). */
#define TRACELYNX_DESCRIPTOR_MAX 1445u
/*! A buffer of this size always holds one acknowledgement line. */
#define TRACELYNX_ACK_MAX 39u

/*!
 * \brief Names channel (1 ... 10) and its unit in the description: "#TLX ch=1 name=temp unit=degC".
 * Either text may be NULL (field left out); both NULL removes the channel's line. The texts are not copied and must
 * stay valid. Ignored (the channel keeps its previous description) for another channel number or a text that is
 * empty, longer than TRACELYNX_NAME_MAX or holds a blank, '$' or any byte outside 0x21 ... 0x7E.
 */
void Tracelynx_Describe_Channel(uint8_t channel, const char* name, const char* unit);

/*!
 * \brief Sets the sample period in the description: "#TLX period_us=1000"; 0 leaves the line out.
 */
void Tracelynx_Describe_Period_us(uint32_t period_us);

/*!
 * \brief Registers *variable as id (1 ... 16) under name, for set commands and the description line
 *        "#TLX var=3 name=kp value=1.25". A NULL variable unregisters the id.
 * The name follows Tracelynx_Describe_Channel's rule and is not copied; another id or an invalid name is ignored.
 */
void Tracelynx_Register_Variable(uint8_t id, const char* name, float* variable);

/*!
 * \brief Writes every description line into buf: channels in order, the period, then variables with the values
 *        they hold now.
 * \return the length; 0 when nothing is described or size is too small, and then buf is untouched.
 */
uint16_t Tracelynx_Descriptor_Generate(uint8_t* buf, uint16_t size);

/*!
 * \brief Feeds one received byte. The last 7 bytes are examined after every byte, so a valid command directly
 *        after garbage or a broken command is taken; bytes of a taken command are never reused.
 * A command for a registered id writes the variable and makes its acknowledgement pending (several commands for
 * one id before it is generated give one acknowledgement of the value then held); any other id makes a nak
 * pending (up to four naks wait, later ones are lost). Nothing else is ever written.
 */
void Tracelynx_Receive_Byte(uint8_t byte);

/*!
 * \brief Writes the next pending acknowledgement line into buf and marks it sent: "#TLX ack var=3 value=1.25"
 *        with the value the variable holds now (after the firmware's own limits, if it applied them first), or
 *        "#TLX nak var=9". Acks go in id order before naks; call until it returns 0.
 * \return the length; 0 when none is pending or size is too small (then buf is untouched and it stays pending).
 */
uint16_t Tracelynx_Ack_Generate(uint8_t* buf, uint16_t size);

#ifdef __cplusplus
}
#endif

#endif /* __DATA_PRTOCOL_H */
