/*
 * Sends a variables file through a format object that lives only for this call: it is given the
 * collection's name and file, then prepares the text, then sends.
 */
#include "app/objects/CollectionVariablesSend.h"

#include "app/link/CollectionVariables.h"
#include "app/objects/ClassFormatCommon.h"

bool SendTheVariables(const CollectionVariables& variables, int16_t pbWithPortManagement,
                      QWidget* pFormWithStatusBar, QProgressBar* pProgressBar, ClassComm* pcComm,
                      ClassGeneralComm* pcCommGeneral) {
    ClassFormatCommon format;
    format.Initialize_All_Format(variables.Name, variables.FullFileName, -1);
    if (!format.PrepareTextFromFile(0)) return false;
    // The sender shows its own progress and failures.
    format.SendTheFormat(pbWithPortManagement, pFormWithStatusBar, pProgressBar, pcComm, pcCommGeneral, 0);
    // The send's result is dropped, so true does not prove delivery.
    return true;
}
