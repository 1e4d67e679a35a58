// How a printer text lies in its file: its line ends and the upload end that closes it. The
// editable form keeps neither (one LF a line, no "OK"), and the conversion back for saving writes
// LF and a fresh "OK" LF. The editor writes through this record instead, so that a text saved
// unchanged goes back byte for byte and an edited one keeps the line ends and the ending of the
// text that was read: only what the user changed differs.
#pragma once

#include <string>

class FileTextForm {
  public:
    // The text as it was read (a file's bytes or a printer's upload) and the editable form shown
    // for it.
    void Remember(const std::string& read, const std::string& shown);
    void Forget() { *this = FileTextForm(); }
    bool Known() const { return known_; }
    // The bytes to write for the pane's text `shown`, which the conversion for saving turned into
    // `converted`. fromEditableForm: the conversion rebuilt the text (rather than handing a kept
    // text back unchanged).
    std::string ForFile(const std::string& shown, const std::string& converted, bool fromEditableForm) const;

  private:
    bool known_ = false;
    std::string read_;
    std::string shown_;
    std::string lineEnd_ = "\n";
    std::string uploadEnd_;
};
