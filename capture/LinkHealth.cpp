/*
 * Turns decoder counters, line rate and frame length into a translated report, which ends early
 * when the frame length or the line rate is unknown.
 */
#include "LinkHealth.h"

#include <QCoreApplication>

#include <cmath>

namespace tl {

double achievableFrameRate(int baud, int frameLength, double silenceS) {
    if (baud <= 0 || frameLength <= 0)
        return 0.0;
    // Time per frame is its bits over the baud rate plus the silence: 42 bytes at 115200 take 420
    // / 115200 s = 3.65 ms, about 274 frames a second. The 10.0 keeps the division in floating
    // point.
    return 1.0 / (10.0 * frameLength / baud + silenceS);
}

std::string linkHealthText(const LinkStats& stats, int baud, int frameLength) {
    // In the interface language: the translators are the application's (none: the Chinese source).
    QString t = QCoreApplication::translate("tl::LinkHealth", "已接收帧：%1\n丢弃字节：%2\n重新同步：%3\n数据块：%4\n")
                    .arg(stats.framesAccepted)
                    .arg(stats.bytesDropped)
                    .arg(stats.resyncs)
                    .arg(stats.blocks);
    if (frameLength <= 0)
        return (t + QCoreApplication::translate("tl::LinkHealth", "帧长度：尚无")).toStdString();
    t += QCoreApplication::translate("tl::LinkHealth", "帧长度：%1 字节（%2 通道）")
             .arg(frameLength)
             .arg((frameLength - 2) / 4);
    if (baud <= 0)
        return t.toStdString(); // a network link: no line rate bounds the frames
    // Rounded down, so the text does not promise a frame the line cannot finish: with 1 ms of
    // silence the same 42 bytes give 215.25, shown as 215.
    const long backToBack = std::lround(std::floor(achievableFrameRate(baud, frameLength)));
    const long silenced = std::lround(std::floor(achievableFrameRate(baud, frameLength, 0.001)));
    t += QLatin1Char('\n') +
         QCoreApplication::translate("tl::LinkHealth", "%1 波特最高帧率：%2 帧/秒（帧间静默 1 ms：%3 帧/秒）")
             .arg(baud)
             .arg(backToBack)
             .arg(silenced);
    return t.toStdString();
}

} // namespace tl
