#pragma once
// A real main window with the title dialog and the independent channel view attached, on a fresh
// configuration folder, and helpers to feed it.

#include "ChannelBarChart.h"
#include "ChannelBarSeries.h"
#include "ChannelPlot.h"
#include "ConfigTitleStore.h"
#include "FrameBytes.h"
#include "MainMenus.h"
#include "TChart_Alone_Form.h"
#include "TForm1.h"
#include "TSet_Sub_Chart_Labels_Form.h"
#include "TracePlottable.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

class ChannelViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
        beforeWindows();
        form = std::make_unique<TForm1>();
        dialog = new TSet_Sub_Chart_Labels_Form(form.get());
        view = new TChart_Alone_Form(dialog, &titleStore, form->chart(), form.get());
        form->attachWindows({.channelView = view});
    }
    /// Runs before any window exists (settings a test wants stored at start).
    virtual void beforeWindows() {}

    /// One frame of the given channel values, as a block of its own.
    void feed(const std::vector<float>& values) {
        const auto f = makeFrame(values);
        form->CommReceiveData(f.data(), static_cast<std::uint16_t>(f.size()));
    }
    /// Ten-channel frames whose channel c carries 100 * c + the frame's number.
    void feedFrames(int count) {
        for (int i = 0; i < count; ++i) {
            std::vector<float> v(10);
            for (int c = 1; c <= 10; ++c)
                v[std::size_t(c - 1)] = float(100 * c + fed_);
            ++fed_;
            feed(v);
        }
    }
    /// A sample the way the loader hands it over: all ten slots, no frame bytes.
    void feedLoaded(const std::array<float, 10>& loaded) { form->ingest(loaded); }
    tl::ChannelPlot& plot(int c) { return *view->Plot(c); }
    /// The keys of every point of a plot, in store order.
    std::vector<double> keys(int c) {
        std::vector<double> k;
        for (const tl::TracePlottable* r : plot(c).runs())
            for (std::size_t i = 0; i < r->pointCount(); ++i)
                k.push_back(r->keyOffset() + double(i));
        return k;
    }
    std::vector<float> values(int c) {
        std::vector<float> v;
        for (const tl::TracePlottable* r : plot(c).runs())
            for (std::size_t i = 0; i < r->pointCount(); ++i)
                v.push_back(r->pointValue(i));
        return v;
    }
    double bar(int c) const { return view->Series1->bar(c - 1).value; }

    QTemporaryDir home;
    tl::ConfigTitleStore titleStore;
    std::unique_ptr<TForm1> form;
    TSet_Sub_Chart_Labels_Form* dialog = nullptr;
    TChart_Alone_Form* view = nullptr;
    int fed_ = 0;
};
