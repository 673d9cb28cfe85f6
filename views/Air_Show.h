#pragma once
// The attitude indicator of the horizon window: ball, pitch ladder, roll scale, course tape, read-outs.

#include <QColor>
#include <QWidget>

/// An attitude indicator painted with QPainter. Setting pitch, roll or course (degrees) only stores the
/// value; refreshIfDirty(), run from the display refresh, schedules one repaint however many values
/// arrived since the last one. Drawing rules (wrapping, the pitch limit, failure flags): AttitudeGeometry.h.
class Air_Show : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 369;
    static constexpr QPoint kCentre{182, 200};
    static constexpr int kBallRadius = 122;
    static constexpr int kRingRadius = 146;         ///< outer edge of the roll scale ring
    static constexpr double kPixelsPerDegree = 4.0; ///< pitch ladder scale
    static constexpr double kLadderHalfSpan = 25;
    static constexpr int kPitchStep = 5; ///< the pitch scale's step multiplier
    static constexpr QRect kCourseTape{44, 8, 276, 34};
    static constexpr double kCourseHalfSpan = 40;
    static constexpr QRect kCourseValueBox{2, 64, 76, 24};
    static constexpr QRect kPitchValueBox{286, 64, 76, 24};
    static constexpr QRect kRollValueBox{2, 318, 76, 24};

    static QColor skyColour() { return {72, 97, 213}; }
    static QColor groundColour() { return {114, 86, 12}; }
    static QColor horizonColour() { return {255, 0, 128}; }
    static QColor aircraftColour() { return {0, 255, 0}; } // lime
    static QColor rollScaleColour() { return {0, 64, 64}; }
    static QColor courseTapeColour() { return {128, 0, 128}; } // purple
    static QColor failureColour() { return {255, 32, 32}; }

    explicit Air_Show(QWidget* parent = nullptr);

    void setPitch(float degrees);
    void setRoll(float degrees);
    void setCourse(float degrees);
    float pitch() const { return pitch_; }
    float roll() const { return roll_; }
    float course() const { return course_; }

    /// The read-out texts as drawn ("##0.00").
    QString pitchText() const;
    QString rollText() const;
    QString courseText() const;

    /// Schedules a repaint if a value changed since the last one; true if it did.
    bool refreshIfDirty();
    int paintCount() const { return paintCount_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void paintBall(QPainter& p, double pitch, double roll) const;
    void paintRollScale(QPainter& p, bool valid, double roll) const;
    void paintCourseTape(QPainter& p, bool valid, double course) const;
    void paintAircraft(QPainter& p) const;
    void paintReadOut(QPainter& p, const QRect& box, const QString& caption, bool captionAbove,
                      const QString& value) const;

    float pitch_ = 0, roll_ = 0, course_ = 0;
    bool dirty_ = true;
    int paintCount_ = 0;
};
