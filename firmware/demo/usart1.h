/* Polled transmit-only driver of USART1 (PA9 TX) on an STM32F1, 8 data bits, no parity, 1 stop bit. */
#ifndef TL_USART1_H
#define TL_USART1_H

#include <stdint.h>

void usart1_init(uint32_t baud);

/* Queues every byte in turn; returns when the last one has entered the transmitter. */
void usart1_write(const uint8_t* data, uint32_t length);

/* Waits until the last byte has left the line, so that a following delay is real silence. */
void usart1_flush(void);

#endif
