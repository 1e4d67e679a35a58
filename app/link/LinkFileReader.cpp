#include "app/link/LinkFileReader.h"

#include "app/core/ErrorMng.h"

#include <QProgressBar>

#include <algorithm>
#include <filesystem>
#include <system_error>

bool LinkFileReader::Open(const std::string& fileName, int16_t skipStart, int16_t skipEnd, int32_t length) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    if (!ec) file_.open(fileName, std::ios::binary);
    if (ec || !file_) {
        ErrorMng::Trap(ErrorMng::kFailureFile, fileName);
        return false;
    }
    const auto fileLength = static_cast<int64_t>(size);
    end_ = fileLength;
    position_ = 0;
    if (skipStart > 0) {
        position_ = skipStart;
        file_.seekg(skipStart);
        // Skipping more than the file holds is a read past its end: the first block reports it.
        skipFailed_ = skipStart > fileLength;
    }
    if (skipEnd > 0) end_ = fileLength - skipEnd;
    if (length > 0) end_ = static_cast<int64_t>(std::max<int16_t>(skipStart, 0)) + length;
    return true;
}

bool LinkFileReader::ReadBlock(std::size_t blockSize, std::string& block) {
    const auto want =
        static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(blockSize), end_ - position_));
    block.resize(want);
    if (!skipFailed_) file_.read(block.data(), static_cast<std::streamsize>(want));
    if (skipFailed_ || static_cast<std::size_t>(file_.gcount()) != want) {
        ErrorMng::Trap(ErrorMng::kFailureFile, "read past the end of the file");
        block.clear();
        return false;
    }
    position_ += static_cast<int64_t>(want);
    return true;
}

namespace linkprogress {

void Show(QProgressBar* bar, int64_t end) {
    if (!bar) return;
    // A send of fewer than two bytes still gets a range the bar can show.
    const int max = static_cast<int>(std::clamp<int64_t>(end, 2, INT32_MAX));
    bar->setMinimum(1);
    bar->setMaximum(max);
    bar->setValue(1);
    bar->setVisible(true);
}

void Update(QProgressBar* bar, int64_t position) {
    if (bar) bar->setValue(static_cast<int>(std::clamp<int64_t>(position, bar->minimum(), bar->maximum())));
}

void Hide(QProgressBar* bar) {
    if (bar) bar->setVisible(false);
}

} // namespace linkprogress
