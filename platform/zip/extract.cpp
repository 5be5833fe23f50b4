#include <windows.h>

#include <new>

#include "central_directory.h"
#include "entry_data.h"
#include "entry_layout.h"
#include "entry_name.h"
#include "folders.h"
#include "platform/files.h"
#include "platform/text.h"
#include "progress_meter.h"
#include "staged_file.h"
#include "zip.h"

namespace platform {
namespace zip {
namespace {

uint64_t TotalSize(const CentralDirectory& directory) {
    uint64_t total = 0;
    for (const ZipEntry& entry : directory.entries)
        total = entry.size > UINT64_MAX - total ? UINT64_MAX : total + entry.size;
    return total;
}

// Checked before the first byte is written: an archive that cannot fit is refused whole.
bool RoomFor(uint64_t bytes, const std::wstring& destination) {
    int64_t free = FreeSpaceAt(destination);
    return free < 0 || bytes <= static_cast<uint64_t>(free);
}

std::wstring WithoutTrailingSeparators(std::wstring path) {
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

class Extraction {
public:
    Extraction(const ArchiveFile& archive, const CentralDirectory& directory,
               const std::vector<uint64_t>& dataOffsets, const std::wstring& destination,
               ProgressMeter& meter, std::vector<std::wstring>* written, const std::atomic<bool>* stop)
        : archive_(archive), directory_(directory), dataOffsets_(dataOffsets), destination_(destination),
          meter_(meter), written_(written), stop_(stop) {}

    bool ExtractAll() {
        for (size_t i = 0; i < directory_.entries.size(); ++i)
            if (Stopped() || !ExtractEntry(directory_.entries[i], dataOffsets_[i])) return false;
        return true;
    }

    bool Stopped() const { return stop_ && stop_->load(); }

private:
    // The name and format checks run before anything of the entry touches the disk; its content
    // takes its real name only once size and CRC-32 have checked out.
    bool ExtractEntry(const ZipEntry& entry, uint64_t dataOffset) {
        std::wstring name;
        EntryPath path;
        if (!DecodeEntryName(entry, name) || !SafeRelativePath(name, path)) return false;
        std::wstring target = path.relative.empty() ? destination_ : destination_ + L'\\' + path.relative;
        if (path.isFolder) return EnsureFolder(target);
        if (!EntryStreamer::IsSupported(entry)) return false;
        std::wstring folder = ParentFolder(target);
        StagedFile file;
        if (!EnsureFolder(folder) || !file.Create(folder)) return false;
        bool streamed = streamer_.Stream(archive_, dataOffset, entry,
                                         [&](const unsigned char* data, size_t size) {
                                             // A stopped entry fails, so its staged file goes.
                                             if (Stopped()) return false;
                                             meter_.Add(size);
                                             return file.Write(data, size);
                                         });
        if (!streamed || !file.Commit(target)) return false;
        if (written_) written_->push_back(target);
        return true;
    }

    // Entries of one folder usually follow each other: skip the checks for the last one made.
    bool EnsureFolder(const std::wstring& folder) {
        if (folder == lastFolder_) return true;
        if (!CreateFolderTree(folder)) return false;
        lastFolder_ = folder;
        return true;
    }

    const ArchiveFile& archive_;
    const CentralDirectory& directory_;
    const std::vector<uint64_t>& dataOffsets_;
    const std::wstring destination_;
    ProgressMeter& meter_;
    std::vector<std::wstring>* written_;
    const std::atomic<bool>* stop_;
    EntryStreamer streamer_;
    std::wstring lastFolder_;
};

int Extract(const std::string& archivePath, const std::string& folder, const ExtractProgress& progress,
            std::vector<std::wstring>* written, const std::atomic<bool>* stop) {
    if (archivePath.empty() || folder.empty()) return kExtractPathMissing;
    std::wstring archiveName = WideFromAnsi(archivePath);
    DWORD attributes = GetFileAttributesW(archiveName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return kExtractPathMissing;
    ArchiveFile archive;
    CentralDirectory directory;
    std::vector<uint64_t> dataOffsets;
    if (!archive.Open(archiveName) || !ReadCentralDirectory(archive, directory) ||
        !LayOutEntries(archive, directory, dataOffsets))
        return kExtractFailed;
    std::wstring destination = WithoutTrailingSeparators(WideFromAnsi(folder));
    uint64_t total = TotalSize(directory);
    if (!RoomFor(total, destination) || !CreateFolderTree(destination)) return kExtractFailed;
    ProgressMeter meter(total, progress);
    Extraction extraction(archive, directory, dataOffsets, destination, meter, written, stop);
    if (!extraction.ExtractAll()) return extraction.Stopped() ? kExtractStopped : kExtractFailed;
    meter.Finish();
    return kExtractSucceeded;
}

}  // namespace
}  // namespace zip

int ExtractArchive(const std::string& archivePath, const std::string& folder,
                   const ExtractProgress& progress, std::vector<std::wstring>* written,
                   const std::atomic<bool>* stop) {
    try {
        return zip::Extract(archivePath, folder, progress, written, stop);
    } catch (const std::bad_alloc&) {
        // A directory that claims more records than memory holds is a failed archive, not a crash.
        return kExtractFailed;
    }
}

}  // namespace platform
