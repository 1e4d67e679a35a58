// Picture helpers of the viewers: an aspect-keeping fit of a picture into a box, and the
// pixel-by-pixel turn of one picture into another.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QImage;

namespace ImageGraphics {

// The largest size of the picture's shape that fits the box, each side rounded to the nearest
// whole number (halves to even). The picture may be measured in any unit; the outputs are in the
// box's unit. A picture of height 0 leaves the outputs as they are.
void FitPictureInBox(int32_t pictureWidth, int32_t pictureHeight, int32_t boxWidth, int32_t boxHeight,
                     int32_t& outWidth, int32_t& outHeight);

// Turns the source counter-clockwise (on screen) by the angle in degrees into the destination,
// about the centres of both: four source pixels per step, one from each quadrant, over a square of
// half the destination's larger side. Source points outside the source are skipped and so are
// points outside the destination; destination pixels that no source pixel reaches keep their
// colour. A destination that is not 32-bit is converted first. afterColumn, when given, runs
// after each column of steps (a window lets its events run there).
void RotatePicture(const QImage& source, QImage& destination, int angle,
                   const std::function<void()>& afterColumn = nullptr);

// The picture of a bitmap file, or a null image when the file is missing, is not a bitmap or
// ends before the pixels its headers announce (a picture half drawn would mislead).
QImage LoadBitmapFile(const std::string& fullFileName);

} // namespace ImageGraphics
