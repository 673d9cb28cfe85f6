#pragma once
// A real main window, built headless, with helpers to feed frames into it.

#include "FrameBytes.h"
#include "MainMenus.h"
#include "MainStatusBar.h"
#include "ScopeChart.h"
#include "SevenSegmentDisplay.h"
#include "StatusPanel.h"
#include "TForm1.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QToolButton>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class FormTest : public ::testing::Test {
protected:
    // Each test gets its own configuration and virtual port folders.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
        form = std::make_unique<TForm1>();
    }
    /// Closes the window the way the user does (settings are written) and starts a new one.
    void restart() {
        form->close();
        form = std::make_unique<TForm1>();
    }

    void feed(const std::vector<std::uint8_t>& block) {
        form->CommReceiveData(block.data(), static_cast<std::uint16_t>(block.size()));
    }
    std::size_t points(int channel) const { return form->model().trace(channel - 1).size(); }
    QString rcvText() {
        form->refreshDisplays();
        return form->statusBar()->Rcv_Count_Label->text();
    }

    QTemporaryDir home;
    std::unique_ptr<TForm1> form;
};
