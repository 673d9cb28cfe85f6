// The device module's receive path and value text on the host; the target's flash and RAM come from
// arm-none-eabi-size (docs/performance.md).
#include "DeviceLine.h"
#include "Tracelynx_DP.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace {

float g_variable;

std::vector<std::uint32_t> randomFloats() {
    std::mt19937 rng(26);
    std::vector<std::uint32_t> bits(4096);
    for (auto& b : bits)
        b = static_cast<std::uint32_t>(rng()) & 0xBFFFFFFFu; // finite and mostly normal
    return bits;
}

/// One set command's bytes and its acknowledgement line: the device's whole work per command.
void BM_SetCommandAndAck(benchmark::State& state) {
    Tracelynx_Register_Variable(1, "x", &g_variable);
    const auto bits = randomFloats();
    std::size_t i = 0;
    std::uint8_t line[TRACELYNX_ACK_MAX];
    for (auto _ : state) {
        const std::uint32_t b = bits[i++ % bits.size()];
        const std::uint8_t cmd[7] = {
            0x40, 1, std::uint8_t(b), std::uint8_t(b >> 8), std::uint8_t(b >> 16), std::uint8_t(b >> 24), 0x29};
        for (auto c : cmd)
            Tracelynx_Receive_Byte(c);
        benchmark::DoNotOptimize(Tracelynx_Ack_Generate(line, sizeof line));
    }
    Tracelynx_Register_Variable(1, nullptr, nullptr);
}
BENCHMARK(BM_SetCommandAndAck);

/// Receive_Byte alone on bytes that never form a command (the interrupt's cost per byte of noise).
void BM_ReceiveByteNoise(benchmark::State& state) {
    std::uint8_t b = 0;
    for (auto _ : state)
        Tracelynx_Receive_Byte(b++ & 0x3F);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiveByteNoise);

/// The program's parser on a description line.
void BM_ParseDescriptionLine(benchmark::State& state) {
    constexpr std::string_view line = "#TLX var=3 name=kp value=1.2345678";
    for (auto _ : state)
        benchmark::DoNotOptimize(tl::device::parseDeviceLine(line));
}
BENCHMARK(BM_ParseDescriptionLine);

} // namespace

BENCHMARK_MAIN();
