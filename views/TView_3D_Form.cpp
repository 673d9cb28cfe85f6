#include "TView_3D_Form.h"

#include "Retranslation.h"

#include "DialogPlacement.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

TView_3D_Form::TView_3D_Form(QWidget* parent, const QSurfaceFormat& format) : QWidget(parent), glSlot_(format) {
    setObjectName(QStringLiteral("View_3D_Form"));
    tl::bindWindowTitle(this, TL_PHRASE("TView_3D_Form", "3D 立方体"));
    // Maximise (and close, which only hides it); no minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kTimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TView_3D_Form::Timer1Timer);
    FormCreate();
}

TView_3D_Form::~TView_3D_Form() = default;

void TView_3D_Form::FormCreate() {
    angles_ = {};
    Timer1->stop();
}

void TView_3D_Form::setVisible(bool visible) {
    // The surface goes in before the native window is made, so the window is created for GL composition.
    if (visible && !isVisible())
        createGlView();
    QWidget::setVisible(visible);
    if (!visible)
        QTimer::singleShot(0, this, &TView_3D_Form::dropGlView);
}

void TView_3D_Form::createGlView() {
    // Without a usable context the window keeps no drawing surface at all.
    if (glView_ || !glSlot_.mayCreate())
        return;
    glView_ = new tl::CubeGlView(angles_, glSlot_.format(), this);
    layout()->addWidget(glView_);
    On_Draw();
}

void TView_3D_Form::dropGlView() {
    // Later than the hide itself: a close from the window system is still inside the native window.
    if (isVisible())
        return;
    delete glView_;
    glView_ = nullptr;
    // The GL-composed backing store and its context belong to the native window.
    if (tl::composedForGl(*this))
        destroy();
}

void TView_3D_Form::takeSample(std::int32_t, const std::array<float, 10>& values) {
    // Bit for bit: no conversion may touch the angles, not even a NaN's payload.
    std::memcpy(&angles_.pitch, &values[0], sizeof(float));
    std::memcpy(&angles_.roll, &values[1], sizeof(float));
    std::memcpy(&angles_.yaw, &values[2], sizeof(float));
}

void TView_3D_Form::On_Draw() {
    if (glView_)
        glView_->update();
}

void TView_3D_Form::Timer1Timer() {
    On_Draw();
}

void TView_3D_Form::releaseContext() {
    Timer1->stop();
    glSlot_.releaseForGood();
    delete glView_;
    glView_ = nullptr;
}

void TView_3D_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TView_3D_Form::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TView_3D_Form::FormShow() {
    tl::centreOnParent(*this);
    View_3D_Showing = true;
    Timer1->start(); // without a context its draws do nothing
}

void TView_3D_Form::FormClose() {
    Timer1->stop();
    View_3D_Showing = false;
}
