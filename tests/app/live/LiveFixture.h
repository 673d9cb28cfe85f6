#pragma once
// A real main window, headless, with its state and configuration in a private folder, fed over a real
// pseudo-terminal by the device simulator (or another program that publishes a port link).

#include "ChildProcess.h"
#include "MainStatusBar.h"
#include "MessageSeam.h"
#include "ScopeChart.h"
#include "StatusPanel.h"
#include "TForm1.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tl::test {

/// Processes events for about `ms` milliseconds.
void pumpEvents(int ms);

/// Runs the event loop until `done()` holds (true) or `limit` has passed (false).
template <class Predicate> bool waitUntil(Predicate done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        pumpEvents(5);
    }
    return true;
}

/// Number after the prefix of a counter panel (" R：123", " FPS：45"); -1 when there is none.
long panelNumber(const QString& text);

class LiveFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The folder where port links are published for the window's port list.
    std::string portDir() const;

    /// Starts the simulator with `args` on a new pseudo-terminal linked into portDir(); returns the link path.
    std::string startSimulator(const std::vector<std::string>& args);

    /// Stops the simulator (SIGSTOP, waited for) and lets it go on (SIGCONT). The link discards what is
    /// pending when it opens, so a stream that must arrive whole from its first frame starts after the open.
    void holdSimulator();
    void releaseSimulator();

    /// Rescans, selects `portPath` in the port list and presses the open button.
    void selectAndOpen(const std::string& portPath);
    /// Presses the open/close button.
    void pressPortButton() { form->Open_Port_ButtonClick(); }

    QString portStatus() const { return form->statusBar()->Port_Status_Label->text(); }
    QString buttonText() const { return form->statusBar()->Open_Port_Button->text(); }
    QString fpsText() const { return form->statusBar()->Fps_Count_Label->text(); }
    std::size_t points(int channel) const { return form->model().trace(channel - 1).size(); }

    std::string root_;
    std::unique_ptr<ChildProcess> sim;
    std::unique_ptr<TForm1> form;
    QStringList messages; ///< texts of the boxes the window would have shown
};

} // namespace tl::test
