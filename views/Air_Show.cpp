/*
 * Paints an attitude instrument: a ball with horizon and pitch ladder, a roll scale around it, a
 * course tape and three numeric read-outs. The setters store an angle and mark the widget dirty;
 * refreshIfDirty() then requests one repaint however many values have changed. paintEvent() has
 * drawnAttitude() judge the raw angles and draws either the moving parts or a failure cross. The
 * paint helpers save and restore the painter, so their transforms and clips do not leak into the
 * next one.
 */
#include "Air_Show.h"

#include "Phrase.h"

#include "AttitudeGeometry.h"
#include "ViewNumberText.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// Sized in pixels rather than points, so that text fits the fixed rectangles at any screen
// resolution.
QFont pixelFont(const QFont& base, int px, bool bold = false) {
    QFont f = base;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

/// A red cross over `r`: the instrument's failure flag for a value it cannot draw.
void failureFlag(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Air_Show::failureColour(), 3));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

} // namespace

Air_Show::Air_Show(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Air_Show"));
    setFixedSize(kSize, kSize);
    // Qt no longer clears the background before painting, so paintEvent() has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Nothing is repainted here: the new value shows after the next refreshIfDirty(). Setting an equal
// value marks the widget dirty too.
void Air_Show::setPitch(float degrees) {
    pitch_ = degrees;
    dirty_ = true;
}

void Air_Show::setRoll(float degrees) {
    roll_ = degrees;
    dirty_ = true;
}

void Air_Show::setCourse(float degrees) {
    course_ = degrees;
    dirty_ = true;
}

// Formats the value as it was set, not the angle prepared for drawing, so the read-out still shows
// a value that the ball rejects.
QString Air_Show::pitchText() const {
    return text(tl::fixedTwoText(pitch_));
}
QString Air_Show::rollText() const {
    return text(tl::fixedTwoText(roll_));
}
QString Air_Show::courseText() const {
    return text(tl::fixedTwoText(course_));
}

// update() queues the repaint for the event loop, so true means requested, not yet painted.
bool Air_Show::refreshIfDirty() {
    if (!dirty_)
        return false;
    dirty_ = false;
    update();
    return true;
}

void Air_Show::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    // Pitch and roll share one validity flag, as the ball needs both; the course has its own and
    // can fail alone.
    const tl::DrawnAttitude a = tl::drawnAttitude(pitch_, roll_, course_);
    paintRollScale(p, a.attitudeValid, a.roll);
    if (a.attitudeValid) {
        paintBall(p, a.pitch, a.roll);
    } else {
        QPainterPath ball;
        ball.addEllipse(QPointF(kCentre), kBallRadius, kBallRadius);
        p.fillPath(ball, QColor(48, 48, 48));
        // The cross spans 0.6 of the radius each way, which puts its corners at about 0.85 of the
        // radius, inside the ball.
        const double d = kBallRadius * 0.6;
        failureFlag(p, QRectF(kCentre.x() - d, kCentre.y() - d, 2 * d, 2 * d));
    }
    paintAircraft(p);
    paintCourseTape(p, a.courseValid, a.course);
    paintReadOut(p, kCourseValueBox, TL_PHRASE("Air_Show", "航向角:").text(), true, courseText());
    paintReadOut(p, kPitchValueBox, TL_PHRASE("Air_Show", "俯仰角:").text(), true, pitchText());
    paintReadOut(p, kRollValueBox, TL_PHRASE("Air_Show", "横滚角:").text(), false, rollText());
}

void Air_Show::paintBall(QPainter& p, double pitch, double roll) const {
    p.save();
    QPainterPath clip;
    clip.addEllipse(QPointF(kCentre), kBallRadius, kBallRadius);
    // Set before the translation below, because the path is in widget coordinates.
    p.setClipPath(clip);
    // Ball frame: origin at the centre, turned against the roll (a right roll lifts the horizon's right
    // end), the horizon moved down by the pitch (nose up shows more sky).
    p.translate(kCentre);
    p.rotate(-roll);
    // y grows downwards, so a positive pitch puts the horizon below the centre.
    const double horizonY = pitch * kPixelsPerDegree;
    // The ball is smaller than this square by a wide margin, so turning it leaves no uncovered
    // corner inside the clip.
    const double far = 2.0 * kRingRadius;
    p.fillRect(QRectF(-far, -far, 2 * far, far + horizonY), skyColour());
    p.fillRect(QRectF(-far, horizonY, 2 * far, far - horizonY), groundColour());

    p.setFont(pixelFont(font(), 11));
    for (const tl::ScaleMark& m : tl::pitchLadder(pitch, kLadderHalfSpan, kPitchStep)) {
        const double y = -m.offset * kPixelsPerDegree;
        // Alternate marks are long and labelled. For negative marks fmod() can return -0.0, which
        // still compares equal to 0.0.
        const bool major = std::fmod(m.value, 2.0 * kPitchStep) == 0.0;
        const double half = major ? 30 : 16;
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(-half, y), QPointF(half, y));
        if (!major)
            continue;
        const QString label = text(tl::optionalDecimalText(m.value));
        p.drawText(QRectF(-half - 34, y - 8, 30, 16), Qt::AlignRight | Qt::AlignVCenter, label);
        p.drawText(QRectF(half + 4, y - 8, 30, 16), Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    p.setPen(QPen(horizonColour(), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(-100, horizonY), QPointF(100, horizonY));
    p.restore();
}

void Air_Show::paintRollScale(QPainter& p, bool valid, double roll) const {
    p.save();
    QPainterPath ring;
    ring.addEllipse(QPointF(kCentre), kRingRadius, kRingRadius);
    // Two circles in one path under the default odd-even rule fill just the band between them.
    ring.addEllipse(QPointF(kCentre), kBallRadius, kBallRadius);
    p.fillPath(ring, rollScaleColour());
    p.translate(kCentre);
    p.setFont(pixelFont(font(), 10));
    for (int deg : {-90, -60, -45, -30, -20, -10, 0, 10, 20, 30, 45, 60, 90}) {
        p.save();
        // Each mark is drawn at twelve o'clock and turned into place; the inner save and restore
        // keep the angles from adding up.
        p.rotate(deg);
        // Multiples of 30 are long; 45 leaves 15 and stays short. Zero gets a long mark but no
        // number.
        const bool major = deg % 30 == 0;
        p.setPen(QPen(Qt::white, major ? 2 : 1));
        p.drawLine(QPointF(0, -kBallRadius), QPointF(0, -kBallRadius - (major ? 12 : 7)));
        if (major && deg != 0)
            p.drawText(QRectF(-12, -kRingRadius, 24, 11), Qt::AlignCenter, QString::number(std::abs(deg)));
        p.restore();
    }
    // Pointer on the ring, tip at the ball's edge: it turns with the ball and reads the roll off the scale.
    if (valid) {
        // A right roll of 30 turns the pointer left to the -30 mark, which is labelled 30 because
        // the numbers drop the sign.
        p.rotate(-roll);
        QPolygonF pointer;
        pointer << QPointF(0, -kBallRadius) << QPointF(-7, -kBallRadius - 13) << QPointF(7, -kBallRadius - 13);
        p.setPen(Qt::NoPen);
        p.setBrush(aircraftColour());
        p.drawPolygon(pointer);
    }
    p.restore();
}

void Air_Show::paintCourseTape(QPainter& p, bool valid, double course) const {
    p.save();
    p.fillRect(kCourseTape, courseTapeColour());
    p.setClipRect(kCourseTape);
    // The tape's width covers the half span on both sides of the centre, so a mark offset by the
    // full half span lands at the edge.
    const double pxPerDeg = kCourseTape.width() / (2 * kCourseHalfSpan);
    const double cx = kCourseTape.center().x() + 0.5;
    // QRect::bottom() is the last pixel row, top + height - 1; adding one reaches the real lower
    // edge.
    const double bottom = kCourseTape.bottom() + 1;
    if (valid) {
        p.setFont(pixelFont(font(), 11));
        for (const tl::ScaleMark& m : tl::courseTape(course, kCourseHalfSpan, kPitchStep)) {
            const double x = cx + m.offset * pxPerDeg;
            p.setPen(QPen(Qt::white, 1));
            p.drawLine(QPointF(x, bottom), QPointF(x, bottom - (m.labelled ? 10 : 5)));
            if (m.labelled)
                p.drawText(QRectF(x - 20, kCourseTape.top() + 2, 40, 14), Qt::AlignCenter,
                           text(tl::optionalDecimalText(m.value)));
        }
        QPolygonF index;
        index << QPointF(cx, bottom - 9) << QPointF(cx - 5, bottom) << QPointF(cx + 5, bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(aircraftColour());
        p.drawPolygon(index);
    } else {
        // Drawing in the full tape would give a very flat cross, so 100 pixels come off either
        // side.
        failureFlag(p, QRectF(kCourseTape).adjusted(100, 3, -100, -3));
    }
    p.restore();
}

// Drawn in widget coordinates, without the ball's rotation, so the symbol stays level while the
// ball moves behind it.
void Air_Show::paintAircraft(QPainter& p) const {
    p.save();
    p.setPen(QPen(aircraftColour(), 5, Qt::SolidLine, Qt::FlatCap));
    const double y = kCentre.y();
    p.drawLine(QPointF(kCentre.x() - 75, y), QPointF(kCentre.x() - 25, y));
    p.drawLine(QPointF(kCentre.x() + 25, y), QPointF(kCentre.x() + 75, y));
    p.setPen(Qt::NoPen);
    p.setBrush(aircraftColour());
    p.drawEllipse(QPointF(kCentre), 3.5, 3.5);
    p.restore();
}

void Air_Show::paintReadOut(QPainter& p, const QRect& box, const QString& caption, bool captionAbove,
                            const QString& value) const {
    p.save();
    // Both placements leave two pixels between caption and box: 18 up for a height of 16, or 3
    // past the last row.
    const QRect captionRect = captionAbove ? QRect(box.left(), box.top() - 18, box.width(), 16)
                                           : QRect(box.left(), box.bottom() + 3, box.width(), 16);
    p.setPen(Qt::white);
    p.setFont(pixelFont(font(), 12, true));
    p.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter, caption);
    p.fillRect(box, Qt::black);
    p.setPen(QColor(96, 96, 96));
    // The half-pixel inset centres the one-pixel pen on pixels; otherwise antialiasing would smear
    // the frame over two rows.
    p.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(aircraftColour());
    p.setFont(pixelFont(font(), 14, true));
    // Measured with the font set just above. The 6 pixels match the margins of 3 on each side, and
    // cutting on the right keeps the sign and leading digits of a long value.
    const QString shown = p.fontMetrics().elidedText(value, Qt::ElideRight, box.width() - 6);
    p.drawText(box.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, shown);
    p.restore();
}
