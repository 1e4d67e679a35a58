// The frame a child window lives in, and closing a window whose handler is still running.
//
// The main window puts every screen into a frame of its window area, and the frame is what the
// user moves, sizes and closes: a window closes whole (frame and all) and keeps its placement on
// the frame.
//
// A handler that waits while the event loop runs (a conversation with a printer, the pause
// before a refresh) holds a CloseGuard on its window for as long as it runs. A close asked for
// meanwhile (the close box, Close all, the program's end, the window's own Cancel) does not
// destroy the window under the handler: it is put off and carried out once the last guard of
// that window has gone.
#pragma once

class QWidget;

namespace WindowFrame {

// The frame the window area put the window in, else the window itself.
QWidget* Of(QWidget* window);
// Closes the whole window: its frame when it has one. False when the close was refused (a No to
// its question) or put off until its running handler has ended.
bool Close(QWidget* window);

} // namespace WindowFrame

class CloseGuard {
  public:
    explicit CloseGuard(QWidget* window);
    ~CloseGuard();
    CloseGuard(const CloseGuard&) = delete;
    CloseGuard& operator=(const CloseGuard&) = delete;

    // True while a handler of the window (or of the window its frame holds) runs.
    static bool IsHeld(const QWidget* window);

  private:
    QWidget* window_;
};
