#include "TView_3D_Form.h"

#include "Retranslation.h"

#include "DialogPlacement.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

TView_3D_Form::TView_3D_Form(QWidget* parent, const QSurfaceFormat& format) : QWidget(parent) {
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
    FormCreate(format);
}

TView_3D_Form::~TView_3D_Form() = default;

void TView_3D_Form::FormCreate(const QSurfaceFormat& format) {
    angles_ = {};
    Timer1->stop();
    // Without a usable context the window keeps no drawing surface at all.
    if (!tl::glContextAvailable(format))
        return;
    glView_ = new tl::CubeGlView(angles_, format, this);
    layout()->addWidget(glView_);
    On_Draw();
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
