/*
 * Builds the languages dialog in code and records how it was closed. Fill loads the list, the user
 * closes the window, and then GLOB_ChangeLanguage tells whether CmdYES was used and ChosenLanguage
 * gives the selected entry. Nothing here switches the language itself.
 */
#include "app/core/FormLanguages.h"

#include "app/core/AllTexts.h"
#include "app/core/Software.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

FormLanguages::FormLanguages(QWidget* parent) : QDialog(parent) {
    setObjectName("FormLanguages");
    setModal(true);
    ListLanguages = new QListWidget(this);
    ListLanguages->setObjectName("ListLanguages");
    CmdYES = new QPushButton(this);
    CmdYES->setObjectName("CmdYES");
    CmdYES->setDefault(true);
    ImageCancel = new QPushButton(this);
    ImageCancel->setObjectName("ImageCancel");
    // Keeps Enter with CmdYES even while this button has the focus.
    ImageCancel->setAutoDefault(false);
    ImageCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ImageEntreprise);
    buttons->addStretch();
    buttons->addWidget(CmdYES);
    buttons->addWidget(ImageCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListLanguages);
    layout->addLayout(buttons);

    GLOB_ChangeLanguage = false;
    Software::PrepareFormLook(this, "", "");
    ImageCancel->setText(QString());
    CmdYES->setText(AllTexts::GetQText(307));

    connect(CmdYES, &QPushButton::clicked, this, [this] {
        // Set before accept, which ends the modal run, so the flag is ready when the caller goes
        // on.
        GLOB_ChangeLanguage = true;
        accept();
    });
    // Esc reaches reject() as well.
    connect(ImageCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Tied to the signal rather than the button, so every way of rejecting the window resets the
    // flag.
    connect(this, &QDialog::rejected, this, [this] { GLOB_ChangeLanguage = false; });
}

void FormLanguages::Fill(const std::vector<std::string>& languages, const std::string& current) {
    AllTexts::FillListLanguages(ListLanguages, languages, current);
}

std::string FormLanguages::ChosenLanguage() const {
    const QListWidgetItem* item = ListLanguages->currentItem();
    // With no current entry the pointer is null and the result is an empty text.
    return item ? AllTexts::FromDisplay(item->text()) : std::string();
}
