#pragma once
// "3D 立方体": a box with three axis arrows turned by the pitch, roll and yaw of channels 1 to 3.

#include "CubeGlView.h"
#include "GlAvailability.h"
#include "GlSurfaceSlot.h"
#include "SampleView.h"

#include <QSurfaceFormat>
#include <QWidget>

class QTimer;

/// The cube window. Created once at program start and only shown and hidden afterwards; while it
/// is shown every counted frame copies channels 1, 2, 3 into the pitch, roll and yaw and Timer1
/// redraws every 15 ms. Where no rendering context can be made the window stays blank. The drawing
/// surface exists only while the window is shown (GlSurfaceSlot): a hidden cube costs no OpenGL.
class TView_3D_Form : public QWidget, public tl::SampleView {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 334;
    static constexpr int kClientHeight = 292;
    static constexpr int kTimerIntervalMs = 15;

    explicit TView_3D_Form(QWidget* parent = nullptr, const QSurfaceFormat& format = tl::cubeSurfaceFormat());
    ~TView_3D_Form() override;

    // tl::SampleView
    bool viewShowing() const override { return View_3D_Showing; }
    void takeSample(std::int32_t n, const std::array<float, 10>& slots) override;
    void mainWindowClosing() override { releaseContext(); }

    /// Asks for one picture from the current angles (no effect without a rendering context).
    void On_Draw();
    void Timer1Timer();
    /// Frees the rendering context for good; the window is blank afterwards.
    void releaseContext();
    void setVisible(bool visible) override;

    float Cube_Pitch() const { return angles_.pitch; }
    float Cube_Roll() const { return angles_.roll; }
    float Cube_Yaw() const { return angles_.yaw; }
    void setAngles(float pitch, float roll, float yaw) { angles_ = {pitch, roll, yaw}; }
    /// The drawing surface while shown; null while hidden, without a rendering context or once released.
    tl::CubeGlView* glView() const { return glView_; }

    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void createGlView();
    void dropGlView();
    void FormShow();
    void FormClose();

    tl::CubeAngles angles_;
    tl::GlSurfaceSlot glSlot_;
    tl::CubeGlView* glView_ = nullptr;
    bool View_3D_Showing = false;
};
