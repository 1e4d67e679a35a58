// Shared set-up of the editor tests: a program folder with the texts the editor windows use.
#pragma once

#include "app/core/CoreTestSupport.h"

#include <QCoreApplication>
#include <QEvent>

#include <string>

namespace edittest {

inline const char* kLanguageFile = "[AllSettings]\r\n"
                                   "Language=Language1\r\n"
                                   "[Language]\r\n"
                                   "Language1=English\r\n"
                                   "[Charset]\r\n"
                                   "Language1=0\r\n"
                                   "[English]\r\n"
                                   "300=Error\r\n"
                                   "307=Yes\r\n"
                                   "308=No\r\n"
                                   "309=Communication error\r\n"
                                   "352=KB\r\n"
                                   "353=bytes\r\n"
                                   "354=mm\r\n"
                                   "355=m\r\n"
                                   "377=The preview picture cannot be read\r\n"
                                   "378=Nothing to print\r\n"
                                   "406=File not found\r\n"
                                   "1900=Font problem\r\n"
                                   "2559=Not a format\r\n"
                                   "400=Cannot open\r\n"
                                   "407=File error\r\n"
                                   "1305=Cancel\r\n"
                                   "1420=Preview\r\n"
                                   "2313=Font\r\n"
                                   "2325=Graphic command file\r\n";

// A program folder with the editor's texts.
class Env : public coretest::ProgramFolder {
  public:
    explicit Env(bool withLibrary = true) : coretest::ProgramFolder(withLibrary, kLanguageFile) {}
};

// Windows closed with delete-on-close go at the next turn of the event loop.
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace edittest
