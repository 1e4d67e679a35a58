#include "app/link/FormTcpIp.h"

#include "app/core/AllTexts.h"
#include "app/core/DialogParts.h"
#include "app/core/Software.h"
#include "app/link/CommTcpIp2005.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// An address box selects its first three characters when the focus enters it, so that what the
// user types replaces them.
class AddressBox : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        setSelection(0, 3);
    }
};

} // namespace

FormTcpIp::FormTcpIp(QWidget* parent) : QDialog(parent) {
    setObjectName("FormTcpIp");
    setModal(true);
    resize(351, 225); // 5265 x 3375 twips
    Title = DialogParts::NewTitle(this);

    TcpIpPortNumber = new QLineEdit(this);
    TcpIpPortNumber->setObjectName("TcpIpPortNumber");
    Label4 = new QLabel(":", this);
    Label4->setObjectName("Label4");
    FrameTcpipAdress = new QWidget(this);
    FrameTcpipAdress->setObjectName("FrameTcpipAdress");
    auto* addressRow = new QHBoxLayout(FrameTcpipAdress);
    addressRow->setContentsMargins(0, 0, 0, 0);
    const char* names[] = {"TextTcpipAdressA", "TextTcpipAdressB", "TextTcpipAdressC", "TextTcpipAdressD"};
    std::array<QLineEdit*, 4> address{};
    for (int i = 0; i < 4; ++i) {
        address[i] = new AddressBox(FrameTcpipAdress);
        address[i]->setObjectName(names[i]);
        addressRow->addWidget(address[i]);
        if (i < 3) {
            Label1[i] = new QLabel(".", FrameTcpipAdress);
            Label1[i]->setObjectName("Label1");
            addressRow->addWidget(Label1[i]);
        }
    }
    TextTcpipAdressA = address[0];
    TextTcpipAdressB = address[1];
    TextTcpipAdressC = address[2];
    TextTcpipAdressD = address[3];
    boxes_ = {TcpIpPortNumber, TextTcpipAdressA, TextTcpipAdressB, TextTcpipAdressC, TextTcpipAdressD};
    for (QLineEdit* box : boxes_) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this, box] { HandleBoxChange(box); });
    }

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    ImageCancel = new QPushButton(this);
    ImageCancel->setObjectName("ImageCancel");
    ImageCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ImageCancel->setAutoDefault(false);
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");

    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(TcpIpPortNumber);
    linkRow->addWidget(Label4);
    linkRow->addWidget(FrameTcpipAdress, 1);
    QHBoxLayout* buttons = DialogParts::NewButtonRow(ImageEntreprise, {cmdOK, ImageCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Title);
    layout->addLayout(linkRow);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(ImageCancel, &QPushButton::clicked, this, &QDialog::reject);

    Software::PrepareFormLook(this, "", "");
    ApplyCaptions();
    DisplayConfirmed = false;
}

void FormTcpIp::ApplyCaptions() {
    cmdOK->setText(AllTexts::GetQText(304));
    cmdOK->setAccessibleName(cmdOK->text());
    ImageCancel->setText(AllTexts::GetQText(303));
    ImageCancel->setAccessibleName(ImageCancel->text());
    Title->setText(AllTexts::GetQText(2800));
}

void FormTcpIp::InitialiseForm(ClassTcpIp* endpoint) {
    if (!endpoint) {
        ownEndpoint_.emplace();
        ownEndpoint_->SetDefaultValues();
        endpoint = &*ownEndpoint_;
    }
    GlobalClassTcpIp = endpoint;
    TcpIpPortNumber->setText(QString::number(endpoint->NumPortClient));
    TextTcpipAdressA->setText(QString::number(endpoint->AdressA));
    TextTcpipAdressB->setText(QString::number(endpoint->AdressB));
    TextTcpipAdressC->setText(QString::number(endpoint->AdressC));
    TextTcpipAdressD->setText(QString::number(endpoint->AdressD));
    TextTcpipAdressA->setFocus();
}

int FormTcpIp::indexOf(const QLineEdit* box) const {
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i)
        if (boxes_[i] == box) return i;
    return -1;
}

bool FormTcpIp::OverLength(QLineEdit* box, QLineEdit* /*next*/, QLineEdit* previous, bool moving,
                           int& limit) const {
    limit = previous ? 3 : 4;
    const int length = static_cast<int>(box->text().size());
    return moving ? length >= limit : length > limit;
}

bool FormTcpIp::HandleBoxKey(QLineEdit* box, QChar key) {
    const int i = indexOf(box);
    QLineEdit* next = i + 1 < static_cast<int>(boxes_.size()) ? boxes_[i + 1] : nullptr;
    QLineEdit* previous = i > 0 ? boxes_[i - 1] : nullptr;
    if (key == QChar('\b')) return false;
    if (key == QChar('.')) {
        if (next) next->setFocus();
        return true;
    }
    if (key == QChar(':')) return true;
    if (key >= QChar('0') && key <= QChar('9')) {
        // With its text selected, a full box is typed over; otherwise one character past the
        // limit is taken, and the change then moves on (or, in the last box, cuts it).
        int limit = 0;
        return OverLength(box, next, previous, false, limit);
    }
    return true;
}

void FormTcpIp::HandleBoxChange(QLineEdit* box) {
    const int i = indexOf(box);
    QLineEdit* next = i + 1 < static_cast<int>(boxes_.size()) ? boxes_[i + 1] : nullptr;
    QLineEdit* previous = i > 0 ? boxes_[i - 1] : nullptr;
    int limit = 0;
    if (!OverLength(box, next, previous, true, limit)) return;
    if (next)
        next->setFocus();
    else if (box->text().size() > limit)
        box->setText(box->text().left(limit));
}

bool FormTcpIp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without a character (arrows, Tab, Enter, Esc, Delete) keep their usual work.
        if (box && indexOf(box) >= 0 && text.size() == 1 && (text[0].isPrint() || text[0] == QChar('\b')))
            return HandleBoxKey(box, text[0]);
    }
    return QDialog::eventFilter(watched, event);
}

void FormTcpIp::Confirm() {
    if (GlobalClassTcpIp) {
        GlobalClassTcpIp->Set_Port_Ad1_Ad2_Ad3_Ad4(
            TcpIpPortNumber->text().toStdString(), TextTcpipAdressA->text().toStdString(),
            TextTcpipAdressB->text().toStdString(), TextTcpipAdressC->text().toStdString(),
            TextTcpipAdressD->text().toStdString());
    }
    DisplayConfirmed = true;
    accept();
}

namespace CommTcpIp2005 {

std::string AskTcpIpAddress(const std::string& linkText) {
    ClassTcpIp working;
    working.SetDefaultValues();
    working.Extract_Port_Ad1Ad2Ad3Ad4(linkText);
    FormTcpIp form;
    form.InitialiseForm(&working);
    form.exec();
    return form.DisplayConfirmed ? working.Build_FullPort_Adress() : std::string();
}

} // namespace CommTcpIp2005
