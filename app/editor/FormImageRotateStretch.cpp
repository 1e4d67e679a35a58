/*
 * Shows a bitmap in a dialog, in quarter turns and fitted to the window. PictureSrc holds the
 * loaded picture and is not changed by drawing, so repeated turns do not add up losses. Buttons,
 * keys, clicks and resizing lead to CommandRotateStretch, which reads GlobalAngle, turns the
 * source into PictureInterm for 90 and 270 degrees, and paints the fitted result into PicAction.
 * OpenPictureViewer gives the order of use: construct, InitialisePicture, exec.
 */
#include "app/editor/FormImageRotateStretch.h"

#include "app/core/Displays.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/editor/ImageGraphics.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// The wait pointer for as long as the object lives.
class WaitPointer {
  public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. A copied object
    // would restore twice, hence the deleted copies.
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// The code of a key as the key handlers know it: 27 for Esc.
int keyCodeOf(const QKeyEvent* event) {
    return event->key() == Qt::Key_Escape ? 27 : event->key();
}

// Fresh drawings and the turned picture start white, the paper of a preview.
QImage blankPicture(QSize size) {
    // A width or height of zero gives a null picture, on which no painter can work; callers test
    // for it before painting.
    if (size.isEmpty()) return QImage();
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    picture.fill(Qt::white);
    return picture;
}

} // namespace

ViewingBox::ViewingBox(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events would arrive only while a button is held down.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ViewingBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawn at its own size: drawStretched has already scaled the picture and sized the box to it.
    if (!picture.isNull()) painter.drawImage(0, 0, picture);
}

void ViewingBox::mouseReleaseEvent(QMouseEvent* event) {
    if (onClick && event->button() == Qt::LeftButton) onClick();
}

void ViewingBox::mouseMoveEvent(QMouseEvent*) {
    if (onMouseMove) onMouseMove();
}

void ViewingBox::keyPressEvent(QKeyEvent* event) {
    // The base handler is not called, so the key stays accepted and does not travel on to the
    // dialog. Esc must therefore be dealt with by onKey.
    if (onKey) onKey(keyCodeOf(event));
}

FormImageRotateStretch::FormImageRotateStretch(QWidget* parent) : QDialog(parent) {
    setObjectName("FormImageRotateStretch");
    setMouseTracking(true);
    resize(600, 480);
    buildButtonFrame();
    PicAction = new ViewingBox(this);
    PicAction->setObjectName("PicAction");
    PicAction->onClick = [this] { CommandRotateStretch(); };
    PicAction->onMouseMove = [this] { UpgradePicture(); };
    // Esc closes the viewer; another key redraws the picture.
    PicAction->onKey = [this](int keyCode) {
        LocalOnKeyPressed(keyCode);
        if (keyCode != 27) CommandRotateStretch();
    };

    // While this is 0, resizeEvent does not draw, so the resizing done during construction has no
    // effect on the picture.
    GlobalInitialising = 0;
    Software::PrepareFormLook(this, "", "");
    Displays::LoadFormPlacement(this, "", false);
    // Must run before the box is placed, since it sets the offsets used there.
    placeFrameAndOffsets();
    // The viewing box starts over the free area of the window as it was restored, so the size
    // the user last gave the viewer carries over to the next picture.
    PicAction->setGeometry(FrameButtons->width() + 2 * kMargin, kMargin, std::max(0, width() - OffsetWidth),
                           std::max(0, height() - OffsetHeight));
    PicAction->show();
}

void FormImageRotateStretch::buildButtonFrame() {
    FrameButtons = new QFrame(this);
    FrameButtons->setObjectName("FrameButtons");
    FrameButtons->setFrameShape(QFrame::StyledPanel);
    auto makeButton = [this](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromLatin1(caption), FrameButtons);
        button->setObjectName(name);
        button->setAccessibleName(QString::fromLatin1(caption));
        // Enter must not press a button behind the user's back (one of them closes the viewer).
        button->setAutoDefault(false);
        return button;
    };
    CommandMinus90 = makeButton("CommandMinus90", "-90");
    CommandPlus90 = makeButton("CommandPlus90", "+90");
    CommandPlus180 = makeButton("CommandPlus180", "+180");
    CommandReset = makeButton("CommandReset", ".");
    CommandRefresh = makeButton("CommandRefresh", "R");
    cmdCancel = makeButton("cmdCancel", "X");
    TextAngle = new QLineEdit(QStringLiteral("0"), FrameButtons);
    TextAngle->setObjectName("TextAngle");
    TextAngle->setEnabled(false);
    TextAngle->setAlignment(Qt::AlignCenter);

    const QFontMetrics metrics(font());
    // The widest caption sets the width of all the buttons: at 30 pixels it gives 46, at 18 the
    // minimum of 36 applies.
    const int buttonWidth = std::max(36, metrics.horizontalAdvance(QStringLiteral("+180")) + 16);
    const int buttonHeight = metrics.height() + 10;
    const int gap = 3;
    QPushButton* const grid[3][2] = {
        {CommandMinus90, CommandPlus90}, {CommandPlus180, CommandReset}, {CommandRefresh, cmdCancel}};
    // With a width of 46 and a gap of 3, the columns start at 3 and 52, and the frame becomes 2 *
    // 46 + 3 * 3 = 101 wide. The angle field fills a fourth row across both columns.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            grid[row][column]->setGeometry(gap + column * (buttonWidth + gap),
                                           gap + row * (buttonHeight + gap), buttonWidth, buttonHeight);
    TextAngle->setGeometry(gap, gap + 3 * (buttonHeight + gap), 2 * buttonWidth + gap, buttonHeight);
    FrameButtons->resize(2 * buttonWidth + 3 * gap, 4 * (buttonHeight + gap) + gap);

    // GlobalAngle counts against the captions: from 0, the -90 button gives 90 and the +90 button
    // gives 270.
    connect(CommandMinus90, &QPushButton::clicked, this, [this] {
        ChangeAngle(90);
        CommandRotateStretch();
    });
    connect(CommandPlus90, &QPushButton::clicked, this, [this] {
        ChangeAngle(-90);
        CommandRotateStretch();
    });
    connect(CommandPlus180, &QPushButton::clicked, this, [this] {
        ChangeAngle(180);
        CommandRotateStretch();
    });
    connect(CommandReset, &QPushButton::clicked, this, [this] {
        GlobalInitialising = 1;
        // Zero means back to the upright picture here, not a turn by nothing.
        ChangeAngle(0);
        CommandRotateStretch();
    });
    connect(CommandRefresh, &QPushButton::clicked, this, [this] { CommandRotateStretch(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void FormImageRotateStretch::placeFrameAndOffsets() {
    FrameButtons->move(kMargin, kMargin);
    // The offsets are the part of the window the picture cannot use. Across, that is the button
    // frame and the margins left of it, between it and the box, and right of the box; down, the
    // margins above and below.
    OffsetWidth = FrameButtons->width() + 3 * kMargin;
    OffsetHeight = 2 * kMargin;
}

void FormImageRotateStretch::InitialisePicture(const std::string& pThePictureFullFileNameBmp) {
    // A missing file leaves the viewer as it was. In a new one GlobalInitialising stays 0, so
    // resizing draws nothing.
    if (!FileManagement::FileExists(pThePictureFullFileNameBmp)) return;
    GlobFullFileImage = pThePictureFullFileNameBmp;
    // Holds back drawing by resizeEvent until the picture, the offsets and the angle belong
    // together.
    GlobalInitialising = 0;
    PictureSrc = ImageGraphics::LoadBitmapFile(pThePictureFullFileNameBmp);
    placeFrameAndOffsets();
    // A square of the longer side gives a turned picture the same room as an upright one: a box of
    // 500 by 300 becomes 500 by 500, and the window is sized around it.
    const int side = std::max(PicAction->width(), PicAction->height());
    PicAction->setGeometry(FrameButtons->width() + 2 * kMargin, FrameButtons->y(), side, side);
    GlobalInitialising = 2;
    GlobalAngle = 0;
    TextAngle->setText(QStringLiteral("0"));
    const QSize wanted(OffsetWidth + side, OffsetHeight + side);
    // No box has a width of -1, so the next mouse move counts as a size change and redraws.
    GlobLastWidth = -1;
    GlobLastHeight = -1;
    // The size change makes the first drawing; a window already of that size is drawn at once.
    if (wanted == size() && isVisible())
        CommandRotateStretch();
    else
        resize(wanted);
}

void FormImageRotateStretch::drawStretched(const QImage& source, ViewingBox* destination, bool mirrored) {
    int32_t width = 0;
    int32_t height = 0;
    // The room is what the window leaves beside the offsets, not the present size of the box. With
    // offsets of 120 and 20, a window of 800 by 600 leaves 680 by 580.
    ImageGraphics::FitPictureInBox(source.width(), source.height(), this->width() - OffsetWidth,
                                   this->height() - OffsetHeight, width, height);
    // A window smaller than the offsets leaves negative room; at 0 the picture is null and the
    // painting is skipped.
    width = std::max(width, 0);
    height = std::max(height, 0);
    destination->resize(width, height);
    destination->picture = blankPicture(QSize(width, height));
    if (!destination->picture.isNull() && !source.isNull()) {
        QPainter painter(&destination->picture);
        // Smooth scaling keeps the thin lines of a preview visible when it is shrunk.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Despite its name this is a half turn, not a mirror image: both axes are reversed. In a
        // 200 by 100 picture the corner 0,0 lands on 200,100, and the shift brings the result back
        // into view.
        if (mirrored) {
            painter.translate(width, height);
            painter.scale(-1, -1);
        }
        painter.drawImage(QRect(0, 0, width, height), source);
    }
    destination->update();
}

void FormImageRotateStretch::CommandRotateStretch() {
    // Never a redraw inside another: one asked for meanwhile follows when this one is done.
    if (redrawing_) {
        // Such a call can come from the events RotatePictureLocal lets through. Only the flag is
        // kept, and the next pass reads GlobalAngle afresh, so several requests end in one drawing
        // at the latest angle.
        redrawAgain_ = true;
        return;
    }
    redrawing_ = true;
    const WaitPointer wait;
    do {
        redrawAgain_ = false;
        switch (GlobalAngle) {
        case 0:
            drawStretched(PictureSrc, PicAction, false);
            break;
        case 180:
            drawStretched(PictureSrc, PicAction, true);
            break;
        case 90:
        case 270:
            // The turn comes first because the fitting needs the turned width and height.
            RotatePictureLocal();
            StretchPictureLocal();
            break;
        default:
            break;
        }
    } while (redrawAgain_ && isVisible());
    redrawing_ = false;
}

// Unlike CommandRotateStretch, this turns the picture already scaled into the box, and a call
// during a drawing is dropped, not repeated.
void FormImageRotateStretch::CommandRotateStretch1() {
    if (redrawing_) return;
    redrawing_ = true;
    const WaitPointer wait;
    // The box's picture is turned from a copy: turning it onto itself would read pixels the turn
    // has already written.
    switch (GlobalAngle) {
    case 0: {
        drawStretched(PictureSrc, PicAction, false);
        const QImage copy = PicAction->picture;
        ImageGraphics::RotatePicture(copy, PicAction->picture, 0);
        break;
    }
    case 90:
    case 270: {
        drawStretched(PictureSrc, PicAction, false);
        const int side = std::max(PicAction->width(), PicAction->height());
        // A quarter turn of a square keeps its size, so nothing is cut off: a 300 by 200 picture
        // is laid into a white 300 by 300 one before turning.
        QImage square = blankPicture(QSize(side, side));
        if (!square.isNull()) {
            // The painter is a temporary that ends with this statement, so the square is no longer
            // being painted on when it is turned.
            QPainter(&square).drawImage(0, 0, PicAction->picture);
            ImageGraphics::RotatePicture(QImage(square), square, GlobalAngle);
        }
        PicAction->resize(side, side);
        PicAction->picture = std::move(square);
        PicAction->update();
        break;
    }
    case 180:
        drawStretched(PictureSrc, PicAction, true);
        break;
    default:
        break;
    }
    redrawing_ = false;
}

// Turns the full-size source into PictureInterm; for 90 and 270 the sides are swapped, so 200 by
// 100 becomes 100 by 200. The callback handles waiting events, so clicks, resizing or a close may
// run in the middle of this, which redrawing_ is there to absorb.
void FormImageRotateStretch::RotatePictureLocal() {
    const bool turned = GlobalAngle == 90 || GlobalAngle == 270;
    PictureInterm = blankPicture(turned ? PictureSrc.size().transposed() : PictureSrc.size());
    // A full page takes a visible moment to turn: the window stays responsive meanwhile.
    ImageGraphics::RotatePicture(PictureSrc, PictureInterm, GlobalAngle,
                                 [] { QCoreApplication::processEvents(); });
}

void FormImageRotateStretch::StretchPictureLocal() {
    StretchIt(PictureInterm, PicAction);
}

void FormImageRotateStretch::StretchIt(const QImage& pPicSrc, ViewingBox* pPicDest) {
    if (pPicDest) drawStretched(pPicSrc, pPicDest, false);
}

// Keeps the angle at 0, 90, 180 or 270, the values the drawing switches know. One correction is
// enough for the steps the buttons use: 270 + 180 = 450 becomes 90, and 0 - 90 becomes 270.
void FormImageRotateStretch::ChangeAngle(int delta) {
    if (delta == 0)
        GlobalAngle = 0;
    else
        GlobalAngle += delta;
    if (GlobalAngle < 0) GlobalAngle += 360;
    if (GlobalAngle >= 360) GlobalAngle -= 360;
    TextAngle->setText(QString::number(GlobalAngle));
}

void FormImageRotateStretch::LocalOnKeyPressed(int keyCode) {
    if (keyCode == 27) reject();
}

void FormImageRotateStretch::UpgradePicture() {
    // Mouse moves come in great numbers, so one redraws only if the box has changed size since the
    // last move that did.
    if (PicAction->width() == GlobLastWidth && PicAction->height() == GlobLastHeight) return;
    GlobLastWidth = PicAction->width();
    GlobLastHeight = PicAction->height();
    CommandRotateStretch();
}

void FormImageRotateStretch::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (GlobalInitialising != 0) CommandRotateStretch();
}

void FormImageRotateStretch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) CommandRotateStretch();
    QDialog::mouseReleaseEvent(event);
}

void FormImageRotateStretch::mouseMoveEvent(QMouseEvent* event) {
    UpgradePicture();
    QDialog::mouseMoveEvent(event);
}

void FormImageRotateStretch::keyPressEvent(QKeyEvent* event) {
    const int keyCode = keyCodeOf(event);
    LocalOnKeyPressed(keyCode);
    // QDialog closes on Esc by itself; passing the key on would reject the dialog a second time.
    if (keyCode != 27) QDialog::keyPressEvent(event);
}

// Both accept and reject end here, and closing by the title bar goes through reject, so the
// placement is saved on each of these ways out. It is saved before the base class hides the
// window.
void FormImageRotateStretch::done(int result) {
    Displays::SaveFormPlacement(this, "");
    QDialog::done(result);
}

void OpenPictureViewer(QWidget* owner, const std::string& pictureFullFileName) {
    struct OwnerPointer {
        QWidget* owner;
        explicit OwnerPointer(QWidget* w) : owner(w) {
            if (owner) owner->setCursor(Qt::WaitCursor);
        }
        ~OwnerPointer() {
            if (owner) owner->unsetCursor();
        }
        OwnerPointer(const OwnerPointer&) = delete;
        OwnerPointer& operator=(const OwnerPointer&) = delete;
    } pointer(owner);
    // Created after the pointer object and so destroyed before it: the owner shows the wait
    // pointer until the viewer is gone. exec returns only when the viewer closes, and a null owner
    // is accepted.
    FormImageRotateStretch viewer(owner);
    viewer.InitialisePicture(pictureFullFileName);
    viewer.exec();
}
