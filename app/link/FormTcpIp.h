// The small modal window in which the user types a printer's TCP port and address: one box for
// the port and four for the numbers of the address, digits only, the focus moving on by itself so
// that an address can be typed as one run of keys.
#pragma once

#include "app/settings/ClassTcpIp.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class FormTcpIp : public QDialog {
    Q_OBJECT
  public:
    explicit FormTcpIp(QWidget* parent = nullptr);

    // Edits the given endpoint in place (its port and four address numbers), or, with none, an
    // endpoint of its own with the defaults.
    void InitialiseForm(ClassTcpIp* endpoint);
    // Whether the box is over its length limit L (4 for the port box, which has no previous box,
    // else 3): with moving, when it holds L or more characters, else more than L.
    bool OverLength(QLineEdit* box, QLineEdit* next, QLineEdit* previous, bool moving, int& limit) const;

    bool DisplayConfirmed = false;
    ClassTcpIp* GlobalClassTcpIp = nullptr;

    QLabel* Title = nullptr;
    QLineEdit* TcpIpPortNumber = nullptr;
    QLabel* Label4 = nullptr;
    QWidget* FrameTcpipAdress = nullptr;
    QLineEdit* TextTcpipAdressA = nullptr;
    QLineEdit* TextTcpipAdressB = nullptr;
    QLineEdit* TextTcpipAdressC = nullptr;
    QLineEdit* TextTcpipAdressD = nullptr;
    std::array<QLabel*, 3> Label1{};
    QPushButton* cmdOK = nullptr;
    QPushButton* ImageCancel = nullptr;
    QLabel* ImageEntreprise = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyCaptions();
    // True when the key is taken back (the box keeps its text).
    bool HandleBoxKey(QLineEdit* box, QChar key);
    void HandleBoxChange(QLineEdit* box);
    void Confirm();
    int indexOf(const QLineEdit* box) const;

    std::array<QLineEdit*, 5> boxes_{}; // port, A, B, C, D: the order of the link text
    std::optional<ClassTcpIp> ownEndpoint_;
};
