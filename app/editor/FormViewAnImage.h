// A plain picture window: one picture stretched to fit the window, keeping its shape.
#pragma once

#include <QDialog>
#include <QImage>

#include <string>

class QLabel;

class FormViewAnImage : public QDialog {
    Q_OBJECT
  public:
    explicit FormViewAnImage(QWidget* parent = nullptr);

    // Shows the picture when the file exists; a file that cannot be read as a bitmap shows none.
    void InitialisePicture(const std::string& pThePictureFullFileNameBmp);

    QLabel* ImageFormat = nullptr; // stretches its picture

    // Where the picture sits and how much of the window it leaves, in pixels.
    static constexpr int kImageLeft = 7;
    static constexpr int kImageTop = 7;
    static constexpr int kUnusedWidth = 14;
    static constexpr int kUnusedHeight = 14;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  public slots:
    void done(int result) override;

  private:
    void arrangePicture();
    QImage picture_;
};
