/*
 * Keeps the run's single main window pointer and finds the printer list's interface through it.
 */
#include "app/objects/MainWindowSlots.h"

#include "app/core/ScreenSlots.h"

MainWindowSlots::MainWindowSlots(QWidget* parent) : QMainWindow(parent) {}

MainWindowSlots::~MainWindowSlots() = default;

MainWindowSlots*& MainWindowSlots::CurrentInstance() {
    static MainWindowSlots* window = nullptr;
    return window;
}

MainWindowSlots* MainWindowSlots::Instance() {
    return CurrentInstance();
}

PrinterListScreen* MainWindowSlots::PrinterList() const {
    // Gives null for a null window or another type.
    return dynamic_cast<PrinterListScreen*>(PrinterListWindow());
}
