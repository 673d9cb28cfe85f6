/*
 * Turns a failed port open into a message in two steps: probe() asks the system about the device,
 * and forOpenFailure() picks the text from those facts. Outside Unix only existence is worked out,
 * from Qt's error, and the other facts keep their defaults.
 */
#include "SerialErrorText.h"

#include "Phrase.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tl {

QString SerialErrorText::openError() {
    return TL_PHRASE("tl::SerialErrorText", "端口打开错误！").text();
}

QString SerialErrorText::notCommHandle() {
    return QStringLiteral("File handle is not a comm handle ");
}

QString SerialErrorText::noPermission(const QString& group) {
    return TL_PHRASE("tl::SerialErrorText", "当前用户无权访问该端口（请将用户加入 %1 组）。").text().arg(group);
}

QString SerialErrorText::busy() {
    return TL_PHRASE("tl::SerialErrorText", "该端口正被其他程序占用。").text();
}

QString SerialErrorText::portLost() {
    return TL_PHRASE("tl::SerialErrorText", "端口连接已断开，端口已关闭。").text();
}

QString SerialErrorText::writeRefused() {
    return TL_PHRASE("tl::SerialErrorText", "该端口不允许写入，已以只读方式打开：照常接收，不能发送。").text();
}

// The order of the checks matters: each one relies on the earlier causes being ruled out, and the
// first match decides.
QString SerialErrorText::forOpenFailure(const OpenFailure& failure) {
    const QString newline = QStringLiteral("\n");
    if (failure.error == QSerialPort::DeviceNotFoundError || !failure.exists)
        return openError();
    if (failure.accessDenied)
        return openError() + newline + noPermission(failure.group);
    if (!failure.terminal)
        return notCommHandle();
    // QSerialPort reports PermissionError both for missing rights and for a port in use. On Unix
    // the rights were checked above, which leaves the port being in use.
    if (failure.error == QSerialPort::PermissionError)
        return openError() + newline + busy();
    return openError();
}

QString SerialErrorText::systemLocation(const QString& portName) {
#ifdef Q_OS_UNIX
    // "ttyS0" becomes "/dev/ttyS0"; "/dev/ttyS0" stays as it is.
    if (!portName.contains(QLatin1Char('/')))
        return QStringLiteral("/dev/") + portName;
#endif
    return portName;
}

OpenFailure SerialErrorText::probe(const QString& portName, QSerialPort::SerialPortError error) {
    OpenFailure f;
    f.error = error;
#ifdef Q_OS_UNIX
    const QByteArray path = systemLocation(portName).toLocal8Bit();
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        f.exists = false;
        return f;
    }
    if (const group* g = ::getgrgid(st.st_gid))
        f.group = QString::fromLocal8Bit(g->gr_name);
    else
        f.group = QString::number(st.st_gid);
    // Both reading and writing must be allowed. errno is looked at only after access() has failed,
    // and failures other than EACCES do not count as denied.
    f.accessDenied = ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
    if (f.accessDenied)
        return f;
    if (!S_ISCHR(st.st_mode)) {
        f.terminal = false;
    } else if (error == QSerialPort::UnsupportedOperationError) {
        // A character device that refused the terminal calls: look once more without configuring it.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        // If this open fails too, terminal keeps its default of true, so the device is not
        // reported as something other than a serial port.
        if (fd >= 0) {
            f.terminal = ::isatty(fd) == 1;
            ::close(fd);
        }
    }
#else
    f.exists = error != QSerialPort::DeviceNotFoundError;
#endif
    return f;
}

} // namespace tl
