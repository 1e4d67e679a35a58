// Sending a variables file to the printer, as customised data: the file goes out through a
// format object, which is why this lives beside the formats and not with the collection.
#pragma once

#include <cstdint>

class ClassComm;
class ClassGeneralComm;
class CollectionVariables;
class QProgressBar;
class QWidget;

// Sends the variables file as customised data (the sender shows its own progress and
// failures); false only when the file cannot be read.
bool SendTheVariables(const CollectionVariables& variables, int16_t pbWithPortManagement,
                      QWidget* pFormWithStatusBar, QProgressBar* pProgressBar, ClassComm* pcComm,
                      ClassGeneralComm* pcCommGeneral);
