// Takes the single-instance guard and reports: prints "held" and keeps it until stdin closes, or prints "busy"
// and exits with status 3 when another process holds it.
#include "SingleInstanceGuard.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tl::SingleInstanceGuard guard;
    if (!guard.tryAcquire()) {
        std::puts("busy");
        return 3;
    }
    std::printf("held %s\n", qPrintable(guard.lockFilePath()));
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
