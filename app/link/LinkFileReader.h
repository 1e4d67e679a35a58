// The part of a file a link sends, read block by block: both transports send files the same way
// and differ only in the block size and how a block goes out.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class QProgressBar;

class LinkFileReader {
  public:
    // The first skipStart bytes are skipped; skipEnd bytes at the end are left out; when
    // length > 0, exactly length bytes after the skipped ones are sent and skipEnd is ignored.
    // False when the file does not open (the failure is pending).
    bool Open(const std::string& fileName, int16_t skipStart, int16_t skipEnd, int32_t length);
    bool AtEnd() const { return position_ >= end_; }
    int64_t Position() const { return position_; }
    int64_t End() const { return end_; }
    // The next block, at most blockSize bytes. False, with the failure pending, when the file ends
    // before the block does (a length that runs past the end of the file) or cannot be read.
    bool ReadBlock(std::size_t blockSize, std::string& block);

  private:
    std::ifstream file_;
    int64_t position_ = 0;
    int64_t end_ = 0;
    bool skipFailed_ = false;
};

// The progress bar of a file send, when the caller gave one.
namespace linkprogress {
void Show(QProgressBar* bar, int64_t end);
void Update(QProgressBar* bar, int64_t position);
void Hide(QProgressBar* bar);
} // namespace linkprogress
