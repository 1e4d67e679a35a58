// The printer error check made before an image is played back: ask the printer for its status
// and go on only when it answers and reports no error.
#pragma once

#include <cstdint>
#include <string>

class ClassComm;
class ClassGeneralComm;
class ClassTVLCommandCommon;
class QWidget;
class TcpSocketControl;

namespace TVL_Control {

// True when the printer answered with a status and reports no error. pstText, when not empty,
// replaces the printer's error list in the message. The check opens and closes the link
// itself: the caller must not hold it open.
bool ControlPrinterErrors(ClassComm& pcComm, ClassGeneralComm& pcCommGeneral, QWidget* pForm,
                          std::string& pstText, TcpSocketControl* pSocket);
// The same with the caller's status record (null: no record, the result is then false) and the
// silent flag: silent shows no waiting window and no error box, and leaves the error text in
// the record's stAllErrors.
bool ControlPrinterErrorsWithCommand(ClassComm& pcComm, ClassGeneralComm& pcCommGeneral, QWidget* pForm,
                                     std::string& pstText, TcpSocketControl* pSocket,
                                     ClassTVLCommandCommon* pcRecord, int16_t& pbSilent);
// The printer's errors joined by ","; only items whose end stands before character 999.
std::string JoinErrors(const ClassTVLCommandCommon& record);

} // namespace TVL_Control
