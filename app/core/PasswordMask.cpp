/*
 * Swaps in a proxy style that answers one style hint itself and leaves the others to the normal
 * style. The application object must exist before the first call, as it becomes the style's
 * parent.
 */
#include "app/core/PasswordMask.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>

#include <memory>

namespace {

class MaskStyle : public QProxyStyle {
  public:
    explicit MaskStyle(char mask) : mask_(mask) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // The hint is an integer character code, so '*' is returned as 42.
        if (hint == SH_LineEdit_PasswordCharacter) return mask_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

  private:
    char mask_;
};

// One style per mask character, owned by the application so that it outlives every box.
QStyle* MaskStyleFor(char mask) {
    static QStyle* star = nullptr;
    static QStyle* hash = nullptr;
    QStyle*& slot = mask == '#' ? hash : star;
    if (!slot) {
        auto style = std::make_unique<MaskStyle>(mask);
        style->setParent(qApp);
        slot = style.release();
    }
    return slot;
}

} // namespace

void SetMaskCharacter(QLineEdit* box, char mask) {
    // A widget does not take ownership of its style, so many boxes can share one.
    box->setStyle(MaskStyleFor(mask));
    box->setEchoMode(QLineEdit::Password);
}
