/* Polled driver of USART1 (PA9 TX, PA10 RX) on an STM32F1, 8 data bits, no parity, 1 stop bit. Every wait inside
 * the driver also polls the receiver, so no received byte sits long enough to be overrun by the next. */
#ifndef TL_USART1_H
#define TL_USART1_H

#include <stdint.h>

typedef void (*usart1_receiver)(uint8_t byte);

/* Enables transmitter and receiver; received bytes go to receiver (may be 0: dropped). */
void usart1_init(uint32_t baud, usart1_receiver receiver);

/* Hands a received byte, if one is waiting, to the receiver. */
void usart1_poll(void);

/* Queues every byte in turn; returns when the last one has entered the transmitter. */
void usart1_write(const uint8_t* data, uint32_t length);

/* Waits until the last byte has left the line, so that a following delay is real silence. */
void usart1_flush(void);

#endif
