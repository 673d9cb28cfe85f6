#include "LiveFixture.h"

#include <QCoreApplication>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tl::test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

void pumpEvents(int ms) {
    QTest::qWait(ms);
}

long panelNumber(const QString& text) {
    const qsizetype colon = text.indexOf(QChar(0xFF1A)); // the full-width colon after the caption
    if (colon < 0)
        return -1;
    bool ok = false;
    const long n = text.mid(colon + 1).trimmed().toLong(&ok);
    return ok ? n : -1;
}

void LiveFormTest::SetUp() {
    std::string tmpl = (fs::temp_directory_path() / "tl-live-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    fs::create_directories(root_ + "/config");
    fs::create_directories(root_ + "/state");
    // Both are read when the window and the simulator start, so they are set before either.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root_ + "/config"));
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(root_ + "/state"));
    MessageSeam::install([this](const QString&, const QString& text) { messages << text; });
    form = std::make_unique<TForm1>();
    ASSERT_TRUE(form->started());
    form->show();
}

void LiveFormTest::TearDown() {
    form.reset(); // closes the link before the simulator goes
    sim.reset();
    MessageSeam::uninstall();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

std::string LiveFormTest::portDir() const {
    return root_ + "/state/tracelynx/ports";
}

std::string LiveFormTest::startSimulator(const std::vector<std::string>& args) {
    std::vector<std::string> argv{TL_DEVSIM_PATH, "--quiet"};
    argv.insert(argv.end(), args.begin(), args.end());
    sim = std::make_unique<ChildProcess>(
        argv, std::vector<std::pair<std::string, std::string>>{{"XDG_STATE_HOME", root_ + "/state"}});
    const auto pty = sim->readStdoutLine(deadlineIn(10s));
    EXPECT_TRUE(pty.has_value()) << "the simulator reported no port";
    // the link is made before the path is printed
    return portDir() + "/devsim-" + std::to_string(sim->pid());
}

void LiveFormTest::holdSimulator() {
    sim->signal(SIGSTOP);
    const std::string stat = "/proc/" + std::to_string(sim->pid()) + "/stat";
    const bool stopped = waitUntil(
        [&] {
            std::ifstream in(stat);
            std::string line;
            std::getline(in, line);
            const auto end = line.rfind(')');
            return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'T';
        },
        10s);
    ASSERT_TRUE(stopped) << "the simulator did not stop";
}

void LiveFormTest::releaseSimulator() {
    sim->signal(SIGCONT);
}

void LiveFormTest::selectAndOpen(const std::string& portPath) {
    form->Scan_Prt();
    QComboBox* box = form->statusBar()->Chose_COM_Port_BOX;
    const int index = box->findText(QString::fromStdString(portPath));
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    ASSERT_GE(index, 0) << portPath << " is not listed; the list: " << entries.join(", ").toStdString();
    box->setCurrentIndex(index);
    form->Open_Port_ButtonClick();
}

} // namespace tl::test
