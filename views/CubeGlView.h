#pragma once
// The OpenGL surface of the attitude cube window.

#include "CubeGeometry.h"

#include <QOpenGLFunctions>
#include <QOpenGLWidget>

namespace tl {

/// Cube angles in degrees, copied unchanged from channels 1 to 3.
struct CubeAngles {
    float pitch = 0.0f; ///< turned about (-1, 0, 0)
    float roll = 0.0f;  ///< turned about (0, 0, 1)
    float yaw = 0.0f;   ///< turned about (0, -1, 0)
};

/// Draws the cube picture for the angles it is pointed at, with the fixed-function pipeline: the
/// camera lives in the projection matrix (SetView on every resize), the turn in the model-view.
class CubeGlView : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
public:
    CubeGlView(const CubeAngles& angles, const QSurfaceFormat& format, QWidget* parent = nullptr);
    ~CubeGlView() override;

    /// Clear values, viewport, projection and camera for the current size.
    void SetView();
    /// True once the context was made and initialised.
    bool ready() const { return ready_; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void drawPicture();

    const CubeAngles& angles_;
    CubeGeometry geometry_;
    bool ready_ = false;
};

} // namespace tl
