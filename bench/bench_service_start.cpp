// bench_service_start: what the online resources window costs at program start. Builds the main window and
// the resources window as the program does (settings in a temporary folder), shows the main window, and
// reports the time to that point and the memory of this process and of its child processes.
//
//   bench_service_start            the browser pane waits for the first showing (the program's way)
//   bench_service_start --eager    the pane is made at start and loads a local page, as if made at creation
#include "BrowserPane.h"
#include "MessageSeam.h"
#include "ResourceCatalog.h"
#include "TForm1.h"
#include "TRes_Updata_Form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

long statusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return 0;
}

// Resident memory of every process below `pid` (the browser engine's helper processes).
long childrenRssKb(pid_t pid) {
    long sum = 0;
    std::ifstream tasks("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    while (tasks >> child)
        sum += statusKb(child, "VmRSS:") + childrenRssKb(child);
    return sum;
}

// Milliseconds since the process was started by the kernel (10 ms resolution).
double msSinceExec() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22; ++i)
        rest >> field;
    unsigned long long startTicks = 0;
    rest >> startTicks;
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    up >> uptime;
    return (uptime - double(startTicks) / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    const bool eager = argc > 1 && std::strcmp(argv[1], "--eager") == 0;
    QElapsedTimer sinceMain;
    sinceMain.start();
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
    QApplication app(argc, argv);
    tl::MessageSeam::install([](const QString&, const QString&) {});

    TForm1 form;
    auto* resources = new TRes_Updata_Form(form.resources(), form.resourceLinks(), &form);
    form.attachWindows({.resources = resources});
    tl::BrowserPane* pane = nullptr;
    if (eager) {
        tl::prepareWebEngine();
        QFile page(home.filePath("cloud.html"));
        page.open(QIODevice::WriteOnly);
        page.write("<html><head><title>cloud</title></head><body>cloud</body></html>");
        page.close();
        pane = new tl::BrowserPane(resources);
        pane->resize(1, 1);
        bool loaded = false;
        QObject::connect(pane, &QWebEngineView::loadFinished, [&] { loaded = true; });
        pane->navigate(QUrl::fromLocalFile(page.fileName()));
        if (!QTest::qWaitFor([&] { return loaded; }, 30000))
            std::fprintf(stderr, "page did not load\n");
    }
    form.show();
    if (!QTest::qWaitForWindowExposed(&form, 30000))
        std::fprintf(stderr, "window not exposed\n");
    const double readyMain = double(sinceMain.nsecsElapsed()) / 1e6;
    const double readyExec = msSinceExec();
    QTest::qWait(1000); // let helper processes settle before reading their memory
    const long own = statusKb(getpid(), "VmRSS:");
    const long peak = statusKb(getpid(), "VmHWM:");
    const long children = childrenRssKb(getpid());
    std::printf("mode=%s ready_since_main_ms=%.0f ready_since_exec_ms=%.0f rss_kb=%ld hwm_kb=%ld "
                "children_rss_kb=%ld total_rss_kb=%ld\n",
                eager ? "eager" : "lazy", readyMain, readyExec, own, peak, children, own + children);
    return 0;
}
