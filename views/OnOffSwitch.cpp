/*
 * Paints a checkable button as a track with a sliding knob and steps into its toggling to announce
 * the old state first.
 */
#include "OnOffSwitch.h"

#include <QPainter>

namespace tl {

OnOffSwitch::OnOffSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void OnOffSwitch::nextCheckState() {
    // Directly connected handlers run here and still see the old isChecked(); the base call then
    // flips it. setChecked() does not pass through this method.
    emit changing(isChecked());
    QAbstractButton::nextCheckState();
}

void OnOffSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on pixels and keeps it inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool on = isChecked();
    p.setPen(QColor(90, 90, 90));
    p.setBrush(on ? QColor(0, 120, 60) : QColor(60, 60, 60));
    p.drawRoundedRect(track, 4, 4);
    // The knob sits on the side away from the text.
    const qreal knobW = track.width() * 0.4;
    const QRectF knob = on ? QRectF(track.right() - knobW, track.top(), knobW, track.height())
                           : QRectF(track.left(), track.top(), knobW, track.height());
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(knob.adjusted(1, 1, -1, -1), 3, 3);
    // The text gets the rest of the track: at 56 pixels wide the track is 55, the knob 22 and the
    // text 33.
    const QRectF text = on ? QRectF(track.left(), track.top(), track.width() - knobW, track.height())
                           : QRectF(track.left() + knobW, track.top(), track.width() - knobW, track.height());
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(text, Qt::AlignCenter, on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

} // namespace tl
