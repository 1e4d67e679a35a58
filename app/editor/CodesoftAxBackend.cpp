#include "app/editor/CodesoftAxBackend.h"

std::shared_ptr<LabelProgramBackend> MakeLabelProgramBackend() {
    return nullptr;
}
