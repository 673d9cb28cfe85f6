/*
 * Drives USART1 by polling its status flags. Both transmit waits call usart1_poll, so the receiver
 * callback can run in the middle of a write or flush.
 */
#include "usart1.h"

#include "stm32f1_regs.h"

static usart1_receiver s_receiver;

void usart1_init(uint32_t baud, usart1_receiver receiver) {
    s_receiver = receiver;
    /* The peripheral clocks must be on before the port and USART registers are written. */
    RCC->APB2ENR |= RCC_APB2ENR_IOPAEN | RCC_APB2ENR_USART1EN;
    /* PA9: alternate function push-pull, 50 MHz; PA10: floating input */
    GPIOA->CRH = (GPIOA->CRH & ~(0xFFu << 4)) | (0xBu << 4) | (0x4u << 8);
    /* Adding half the baud rate rounds to the nearest divisor: 8057600 / 115200 gives 69. */
    USART1->BRR = (TL_PCLK2_HZ + baud / 2u) / baud;
    USART1->CR1 = USART_CR1_UE | USART_CR1_TE | USART_CR1_RE;
}

void usart1_poll(void) {
    if ((USART1->SR & USART_SR_RXNE) != 0u) {
        const uint8_t byte = (uint8_t)USART1->DR; /* reading DR clears RXNE */
        if (s_receiver != 0) {
            s_receiver(byte);
        }
    }
}

void usart1_write(const uint8_t* data, uint32_t length) {
    uint32_t i;
    for (i = 0; i < length; ++i) {
        while ((USART1->SR & USART_SR_TXE) == 0u) {
            usart1_poll();
        }
        USART1->DR = data[i];
    }
}

void usart1_flush(void) {
    /* TXE only says that the data register is free; TC also waits for the shift register to empty. */
    while ((USART1->SR & USART_SR_TC) == 0u) {
        usart1_poll();
    }
}
