/*
 * Shows one bitmap as large as the window allows without distorting it. InitialisePicture loads
 * the file into picture_, and arrangePicture computes the label's size from it, both after a load
 * and on each resize. The window's placement is restored on construction and stored on closing.
 */
#include "app/editor/FormViewAnImage.h"

#include "app/core/Displays.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/editor/ImageGraphics.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

FormViewAnImage::FormViewAnImage(QWidget* parent) : QDialog(parent) {
    setObjectName("FormViewAnImage");
    resize(605, 419);
    ImageFormat = new QLabel(this);
    ImageFormat->setObjectName("ImageFormat");
    // The label stretches its pixmap to its own geometry, so arrangePicture only has to set that
    // geometry.
    ImageFormat->setScaledContents(true);
    Displays::LoadFormPlacement(this, "", false);
    Software::PrepareFormLook(this, "", "");
    ImageFormat->show();
}

void FormViewAnImage::InitialisePicture(const std::string& pThePictureFullFileNameBmp) {
    // A missing file returns before anything changes, so an earlier picture stays.
    if (!FileManagement::FileExists(pThePictureFullFileNameBmp)) return;
    picture_ = ImageGraphics::LoadBitmapFile(pThePictureFullFileNameBmp);
    if (picture_.isNull())
        ImageFormat->clear();
    else
        ImageFormat->setPixmap(QPixmap::fromImage(picture_));
    arrangePicture();
}

void FormViewAnImage::arrangePicture() {
    int32_t width = 0;
    int32_t height = 0;
    // A 605 by 419 window leaves a box of 591 by 405 for the fit.
    ImageGraphics::FitPictureInBox(picture_.width(), picture_.height(), this->width() - kUnusedWidth,
                                   this->height() - kUnusedHeight, width, height);
    ImageFormat->setGeometry(kImageLeft, kImageTop, std::max(width, 0), std::max(height, 0));
    ImageFormat->update();
}

void FormViewAnImage::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    arrangePicture();
}

void FormViewAnImage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}

// Accepting, rejecting and closing the window all end here, so the placement is saved on each of
// these ways out.
void FormViewAnImage::done(int result) {
    Displays::SaveFormPlacement(this, "");
    QDialog::done(result);
}
