// The picture viewer that the format preview opens on a double click: the preview bitmap turned
// by 0, 90, 180 or 270 degrees (counter-clockwise on screen) and fitted to the window.
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <string>

class QFrame;
class QLineEdit;
class QPushButton;

// The visible picture box of the viewer: it paints the drawing it keeps, at its own size, and
// passes clicks, keys and mouse movement to its window.
class ViewingBox : public QWidget {
    Q_OBJECT
  public:
    explicit ViewingBox(QWidget* parent = nullptr);

    QImage picture;
    std::function<void()> onClick;
    std::function<void()> onMouseMove;
    std::function<void(int keyCode)> onKey;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class FormImageRotateStretch : public QDialog {
    Q_OBJECT
  public:
    explicit FormImageRotateStretch(QWidget* parent = nullptr);

    // Loads the picture (when the file exists), sizes the window to a square viewing box and
    // makes the first drawing at angle 0 when the new size takes effect. A file that is missing
    // or cannot be read as a picture leaves the viewer empty.
    void InitialisePicture(const std::string& pThePictureFullFileNameBmp);

    // The redraw by the current angle, under the wait pointer.
    void CommandRotateStretch();
    // A second way of drawing, kept for completeness: the fitted copy turned inside the viewing box.
    void CommandRotateStretch1();
    // The source fitted into the free area of the window and drawn stretched over the destination.
    void StretchIt(const QImage& pPicSrc, ViewingBox* pPicDest);
    void StretchPictureLocal();
    // PictureSrc turned by the current angle into PictureInterm (sides swapped for 90 and 270).
    void RotatePictureLocal();
    // 0 sets the angle to 0, anything else is added (the result kept within 0 to 359).
    void ChangeAngle(int delta);
    // Esc (27) closes the viewer.
    void LocalOnKeyPressed(int keyCode);
    // Redraws when the viewing box's size differs from the one of the last call.
    void UpgradePicture();

    int GlobalInitialising = 0;
    std::string GlobFullFileImage;
    // Window width and height (pixels) that the picture does not use.
    int OffsetWidth = 0;
    int OffsetHeight = 0;
    int GlobalAngle = 0;
    int GlobLastWidth = -1;
    int GlobLastHeight = -1;

    QFrame* FrameButtons = nullptr;
    QPushButton* CommandRefresh = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* CommandMinus90 = nullptr;
    QPushButton* CommandPlus90 = nullptr;
    QPushButton* CommandPlus180 = nullptr;
    QPushButton* CommandReset = nullptr;
    QLineEdit* TextAngle = nullptr;
    QImage PictureSrc;    // the loaded picture, never shown itself
    QImage PictureInterm; // the picture turned by 90 or 270 degrees, never shown itself
    ViewingBox* PicAction = nullptr;

    // Margins of the window around the button frame and the viewing box, in pixels.
    static constexpr int kMargin = 4;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  public slots:
    void done(int result) override;

  private:
    void buildButtonFrame();
    void placeFrameAndOffsets();
    // Fits the source into the free area, gives the destination that size and draws the source
    // over it, mirrored both ways when asked.
    void drawStretched(const QImage& source, ViewingBox* destination, bool mirrored);

    // A redraw asked for while one runs (the turn lets events in) is made once that one ends.
    bool redrawing_ = false;
    bool redrawAgain_ = false;
};

// What a double click on the format preview does: the owner shows the wait pointer, the viewer
// opens modally on the picture, and the pointer comes back when the viewer is closed.
void OpenPictureViewer(QWidget* owner, const std::string& pictureFullFileName);
