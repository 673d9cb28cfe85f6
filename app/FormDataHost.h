/*
 * Adapts TForm1 to the DataHost interface, so the data commands can work on the window without
 * knowing the form's type.
 */
#pragma once
// The main window as the data-file commands see it.

#include "DataHost.h"

class TForm1;

namespace tl {

/// Runs the main window's own handlers for the save, load and capture commands.
class FormDataHost : public DataHost {
public:
    // Stores the reference and calls nothing on the form yet.
    explicit FormDataHost(TForm1& form) : form_(form) {}

    QWidget* mainWindow() override;
    ScopeChart* chart() override;
    const SampleModel& model() const override;
    void leaveOnTop() override;
    bool paused() const override;
    void togglePause() override;
    void setPauseButton(bool pressed) override;
    bool digitsHidden() const override;
    void toggleDigits() override;
    bool portOpen() const override;
    void togglePort() override;
    void clearChart() override;
    void selectFixedScrolling() override;
    void setChannelShown(int channel, bool shown) override;
    void setSamplePeriod(double seconds) override;
    void setChannelTexts(int k, const std::string& title, const std::string& unit) override;
    void markGap() override;
    void ingest(std::span<const float> values) override;
    void setFeedingControls(bool feeding) override;
    void setRateTimer(bool running) override;
    void showMessage(const QString& text) override;
    void showPlainMessage(const QString& text) override;
    void showNotice(const QString& text) override;

private:
    // Not owned, so the form must outlive this host. Being a reference, it stays non-const inside
    // the const methods, which can therefore call the form's non-const members.
    TForm1& form_;
};

} // namespace tl
