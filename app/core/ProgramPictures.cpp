/*
 * Supplies icons from the embedded resources and a background painted in code, which needs no
 * picture file. Toolbar keys are first mapped to a picture name, which Icon then loads.
 */
#include "app/core/ProgramPictures.h"

#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <utility>

namespace ProgramPictures {

QIcon Icon(const std::string& name) {
    const QString file = QStringLiteral(":/icons/%1.png").arg(QString::fromStdString(name));
    // An unknown name gives a null icon instead of an error.
    if (name.empty() || !QFile::exists(file)) return QIcon();
    return QIcon(file);
}

std::string ToolbarPictureName(const std::string& key) {
    static constexpr std::array<std::pair<const char*, const char*>, 5> pictures{{
        {"CloseAll", "window-close"},
        {"Refresh", "view-refresh"},
        {"Settings", "preferences-system"},
        {"LogOff", "system-log-out"},
        {"Question", "help-about"},
    }};
    // The match is exact and case-sensitive; an unlisted key gives an empty name, for which Icon
    // returns a null icon.
    for (const auto& [k, picture] : pictures)
        if (key == k) return picture;
    return std::string();
}

QIcon ProgramIcon() {
    return Icon("printer");
}

QPixmap BuiltInBackground() {
    // A label running out of a printer's ribbon path: quiet enough to sit behind the windows.
    QPixmap picture(420, 260);
    // A new pixmap has undefined content until it is filled.
    picture.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, 260);
    shade.setColorAt(0, QColor(0xC8, 0xCE, 0xD6));
    shade.setColorAt(1, QColor(0xB4, 0xBC, 0xC8));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(40, 40, 340, 120), 18, 18);
    p.setBrush(QColor(0xF4, 0xF4, 0xF4));
    QPainterPath label;
    label.moveTo(90, 150);
    label.lineTo(330, 150);
    label.lineTo(330, 228);
    // The control point lies 14 above the corners, so the lower edge curves up to 221 in the
    // middle.
    label.quadTo(210, 214, 90, 228);
    label.closeSubpath();
    p.drawPath(label);
    p.setBrush(QColor(0x8A, 0x94, 0xA2));
    // Widths shrink from 120 to 54, and the last bar ends at 211, still above the curved edge.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(110, 166 + i * 13, 120 - i * 22, 6));
    QFont font;
    font.setPointSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x5A, 0x64, 0x72));
    // The text area stops at 150, where the label begins.
    p.drawText(QRectF(40, 40, 340, 110), Qt::AlignCenter, QStringLiteral("Brevik"));
    return picture;
}

} // namespace ProgramPictures
