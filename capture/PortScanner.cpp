#include "PortScanner.h"

#include <QSerialPortInfo>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include "VirtualPortDir.h"
#endif

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tl {

PortList PortScanner::scan() {
    // Virtual ports come first: somebody made them on purpose for this program, while legacy
    // on-board UARTs (/dev/ttyS*) are listed on most PCs whether anything is wired to them or not.
    QStringList found;
#ifndef Q_OS_WIN
    found += virtualPorts(QString::fromStdString(virtualPortDir()));
#endif
    found += systemPorts();
    return PortList(std::move(found));
}

QStringList PortScanner::systemPorts() {
    QStringList ports;
#ifdef Q_OS_WIN
    // Read directly: QSettings would sort the value names, and the list keeps the registry's order.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        wchar_t data[256];
        DWORD nameLen = 256;
        DWORD dataBytes = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG rc =
            RegEnumValueW(key, i, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        if (rc != ERROR_SUCCESS || type != REG_SZ)
            continue;
        data[dataBytes / sizeof(wchar_t)] = L'\0';
        ports << QString::fromWCharArray(data);
    }
    RegCloseKey(key);
#else
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
#endif
    return ports;
}

QStringList PortScanner::virtualPorts(const QString& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> links;
    for (fs::directory_iterator it(fs::path(dir.toStdString()), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryEc;
        if (it->is_symlink(entryEc) && fs::exists(it->path(), entryEc))
            links.push_back(it->path());
    }
    std::sort(links.begin(), links.end());
    QStringList ports;
    for (const fs::path& link : links)
        ports << QString::fromStdString(link.string());
    return ports;
}

} // namespace tl
