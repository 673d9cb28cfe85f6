#include "LinkHealth.h"

#include <cmath>
#include <cstdio>

namespace tl {

double achievableFrameRate(int baud, int frameLength, double silenceS) {
    if (baud <= 0 || frameLength <= 0)
        return 0.0;
    return 1.0 / (10.0 * frameLength / baud + silenceS);
}

std::string linkHealthText(const LinkStats& stats, int baud, int frameLength) {
    char buf[512];
    std::string t;
    std::snprintf(buf, sizeof buf, "已接收帧：%llu\n丢弃字节：%llu\n重新同步：%llu\n数据块：%llu\n",
                  static_cast<unsigned long long>(stats.framesAccepted),
                  static_cast<unsigned long long>(stats.bytesDropped), static_cast<unsigned long long>(stats.resyncs),
                  static_cast<unsigned long long>(stats.blocks));
    t += buf;
    if (frameLength <= 0 || baud <= 0) {
        t += "帧长度：尚无";
        return t;
    }
    const long backToBack = std::lround(std::floor(achievableFrameRate(baud, frameLength)));
    const long silenced = std::lround(std::floor(achievableFrameRate(baud, frameLength, 0.001)));
    std::snprintf(buf, sizeof buf, "帧长度：%d 字节（%d 通道）\n%d 波特最高帧率：%ld 帧/秒（帧间静默 1 ms：%ld 帧/秒）",
                  frameLength, (frameLength - 2) / 4, baud, backToBack, silenced);
    t += buf;
    return t;
}

} // namespace tl
