// The work buffer of the printer list window: other screens read a file through it and take its
// bytes back exactly as they stand on disk (no text widget in between, so no byte is changed,
// dropped or re-encoded).
#pragma once

#include <string>
#include <utility>

class ByteBuffer {
  public:
    // Reads the whole file; false (buffer emptied, failure pending for the caller's report) when
    // it cannot be read.
    bool LoadFile(const std::string& path);
    const std::string& Text() const { return bytes_; }
    void SetText(std::string bytes) { bytes_ = std::move(bytes); }
    void Clear() { bytes_.clear(); }
    // The file last loaded (empty after a failed load).
    const std::string& FileName() const { return fileName_; }

  private:
    std::string bytes_;
    std::string fileName_;
};
