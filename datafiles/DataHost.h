#pragma once
// What the data-file commands need of the main window.

#include <QString>

#include <span>
#include <string>

class QWidget;

namespace tl {

class SampleModel;
class ScopeChart;

/// The main window's commands and state as the save, load and capture commands use them. The
/// main window implements it by calling its own handlers, so every effect goes the usual way.
class DataHost {
public:
    virtual ~DataHost() = default;

    virtual QWidget* mainWindow() = 0;
    virtual ScopeChart* chart() = 0; ///< for pictures of the chart
    virtual const SampleModel& model() const = 0;

    /// Releases the on-top button and makes the main window a normal (not topmost) window.
    virtual void leaveOnTop() = 0;
    virtual bool paused() const = 0;
    virtual void togglePause() = 0; ///< the pause command, menu check included
    /// Sets the pause button alone, leaving the pause menu item's check as it is.
    virtual void setPauseButton(bool pressed) = 0;
    virtual bool digitsHidden() const = 0;
    virtual void toggleDigits() = 0;
    virtual bool portOpen() const = 0;
    virtual void togglePort() = 0;
    virtual void clearChart() = 0;
    virtual void selectFixedScrolling() = 0;
    virtual void setChannelShown(int channel, bool shown) = 0;
    /// The sample period a loaded file carries (seconds, > 0).
    virtual void setSamplePeriod(double seconds) { (void)seconds; }
    /// Channel titles and units a loaded file names (empty ones leave the channel's as it is).
    virtual void setChannelTexts(int k, const std::string& title, const std::string& unit) {
        (void)k, (void)title, (void)unit;
    }
    /// Samples are missing between the last one ingested and the next (a gap the file marks).
    virtual void markGap() {}

    /// One sample of up to ten values through the main window's sample path.
    virtual void ingest(std::span<const float> values) = 0;
    /// Feeding on: port button and save/load items disabled, the pause button reads "终止载入";
    /// off: all enabled again, the pause button reading "暂停更新".
    virtual void setFeedingControls(bool feeding) = 0;
    /// Timer 1 (the frame-rate display) running or stopped.
    virtual void setRateTimer(bool running) = 0;

    virtual void showMessage(const QString& text) = 0;      ///< the program's own message box
    virtual void showPlainMessage(const QString& text) = 0; ///< the platform's standard box
    /// Caption tab 1 shows `text` until timer 3 removes it.
    virtual void showNotice(const QString& text) = 0;
};

} // namespace tl
