/* The STM32F1 registers the firmware uses: clock enables, GPIO port A, USART1. */
#ifndef TL_STM32F1_REGS_H
#define TL_STM32F1_REGS_H

#include <stdint.h>

typedef struct {
    volatile uint32_t CR, CFGR, CIR, APB2RSTR, APB1RSTR, AHBENR, APB2ENR, APB1ENR, BDCR, CSR;
} rcc_regs;

typedef struct {
    volatile uint32_t CRL, CRH, IDR, ODR, BSRR, BRR, LCKR;
} gpio_regs;

typedef struct {
    volatile uint32_t SR, DR, BRR, CR1, CR2, CR3, GTPR;
} usart_regs;

#define RCC ((rcc_regs*)0x40021000u)
#define GPIOA ((gpio_regs*)0x40010800u)
#define USART1 ((usart_regs*)0x40013800u)

#define RCC_APB2ENR_IOPAEN (1u << 2)
#define RCC_APB2ENR_USART1EN (1u << 14)

#define USART_SR_RXNE (1u << 5)
#define USART_SR_TC (1u << 6)
#define USART_SR_TXE (1u << 7)
#define USART_CR1_RE (1u << 2)
#define USART_CR1_TE (1u << 3)
#define USART_CR1_UE (1u << 13)

/* Clock of APB2 after reset: the 8 MHz internal oscillator, no PLL. */
#define TL_PCLK2_HZ 8000000u

#endif
