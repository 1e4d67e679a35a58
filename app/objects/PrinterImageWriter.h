// Writes a printer image while a read-back runs in its save or export mode: the first writer
// makes the image (a free image folder, its index entry, the group information reply), the next
// ones add the object list and the two variable dumps as request files, and the upload writer
// fetches every listed object over the link the read-back holds open and stores each reply as an
// object file. None of them opens or closes the link.
//
// Store folder argument: the export store, or empty for the configured store. The image title is
// the current tree key prefix (SavedObject::SetTreeKeyPrefix), set by the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CSettings;
class ClassTVLCommandCommon;

class PrinterImageWriter {
  public:
    explicit PrinterImageWriter(const CSettings& settings) : settings_(settings) {}

    // Makes the image folder, then its index entry under the store's root, then "Esc_Z9.Req".
    // False (after a message) when no folder name is free, the folder cannot be made or the
    // index cannot take the entry; a folder made for an entry that could not be written is
    // removed again.
    bool SaveOnHDWithEscZ9(const std::string& pDataZ9, std::string& pstDirDataName,
                           const std::string& pstDirToSave);
    // The request files; false when the file could not be written (its own box said why).
    bool SaveOnHDWithEscZH(const std::string& pDataZH, const std::string& pstDirDataName,
                           const std::string& pstDirToSave);
    bool SaveOnHDWithEscZX(const std::string& pDataZx, const std::string& pstDirDataName,
                           const std::string& pstDirToSave);
    bool SaveOnHDWithEscZY(const std::string& pDataZy, const std::string& pstDirDataName,
                           const std::string& pstDirToSave);
    // A name list of a printer that does not know the object list, as its request file
    // ("Esc_ZF.Req", "Esc_ZA.Req" or "Esc_ZV.Req"): together they are the image's object list.
    // False for any other name or when the file could not be written.
    bool SaveOnHDWithOlderList(const std::string& pReply, const std::string& pstRequestName,
                               const std::string& pstDirDataName, const std::string& pstDirToSave);
    // Uploads every object of the record's list into the image folder. False when an upload got
    // no complete reply (time-out, cut, link failure, cancel): one message, the loop ends, the
    // files written so far stay and the failed object gets no file.
    bool SaveDetailsOnHDWithEscZH(const std::string& pstDirDataName, ClassTVLCommandCommon& pcThePrintCmd,
                                  const std::string& pstDirToSave);
    // True when an upload of the last save was ended by the user's cancel and said so in its box:
    // the read-back then does not say it a second time.
    bool CancelShown() const { return cancelShown_; }

    // Objects of this image that were not stored because another object of the image already
    // took their file name (names that differ only in letter case), in list order.
    const std::vector<std::string>& NamesNotSaved() const { return namesNotSaved_; }
    // The closing message naming them; nothing when there are none.
    void ShowNamesNotSaved() const;

    // The upload of one listed object: its request, its reply rule and the file it goes to.
    struct ObjectUpload {
        std::string request;
        int32_t flags = 0;
        std::string path;
    };
    // Nothing for an object of another type, a name that would make a file anywhere but in the
    // image folder, or a request that cannot be built.
    static std::optional<ObjectUpload> PlanUpload(const std::string& listedName, const std::string& type,
                                                  const std::string& imageFolder);

    static constexpr const char* kRequestZ9 = "Esc_Z9.Req";
    static constexpr const char* kRequestZH = "Esc_ZH.Req";
    static constexpr const char* kRequestZX = "Esc_ZX.Req";
    static constexpr const char* kRequestZY = "Esc_ZY.Req";
    static constexpr const char* kRequestZF = "Esc_ZF.Req";
    static constexpr const char* kRequestZA = "Esc_ZA.Req";
    static constexpr const char* kRequestZV = "Esc_ZV.Req";

  private:
    std::string StoreFolder(const std::string& pstDirToSave) const;
    bool SaveRequestFile(const std::string& reply, const std::string& dataName, const std::string& store,
                         const char* fileName);

    const CSettings& settings_;
    std::vector<std::string> namesNotSaved_;
    bool cancelShown_ = false;
};
