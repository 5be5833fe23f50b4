#include <windows.h>

#include <new>

#include "central_directory.h"
#include "entry_data.h"
#include "entry_name.h"
#include "folders.h"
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

std::wstring WithoutTrailingSeparators(std::wstring path) {
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

class Extraction {
public:
    Extraction(const ArchiveFile& archive, const CentralDirectory& directory,
               const std::wstring& destination, ProgressMeter& meter)
        : archive_(archive), directory_(directory), destination_(destination), meter_(meter) {}

    bool ExtractAll() {
        for (const ZipEntry& entry : directory_.entries)
            if (!ExtractEntry(entry)) return false;
        return true;
    }

private:
    // The name and format checks run before anything of the entry touches the disk; its content
    // takes its real name only once size and CRC-32 have checked out.
    bool ExtractEntry(const ZipEntry& entry) {
        std::wstring name;
        EntryPath path;
        if (!DecodeEntryName(entry, name) || !SafeRelativePath(name, path)) return false;
        std::wstring target = path.relative.empty() ? destination_ : destination_ + L'\\' + path.relative;
        if (path.isFolder) return EnsureFolder(target);
        uint64_t dataOffset = 0;
        if (!EntryStreamer::IsSupported(entry) ||
            !EntryStreamer::LocateData(archive_, directory_, entry, dataOffset))
            return false;
        std::wstring folder = ParentFolder(target);
        StagedFile file;
        if (!EnsureFolder(folder) || !file.Create(folder)) return false;
        bool written = streamer_.Stream(archive_, dataOffset, entry,
                                        [&](const unsigned char* data, size_t size) {
                                            meter_.Add(size);
                                            return file.Write(data, size);
                                        });
        return written && file.Commit(target);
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
    const std::wstring destination_;
    ProgressMeter& meter_;
    EntryStreamer streamer_;
    std::wstring lastFolder_;
};

int Extract(const std::string& archivePath, const std::string& folder, const ExtractProgress& progress) {
    if (archivePath.empty() || folder.empty()) return kExtractPathMissing;
    std::wstring archiveName = WideFromAnsi(archivePath);
    DWORD attributes = GetFileAttributesW(archiveName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return kExtractPathMissing;
    ArchiveFile archive;
    CentralDirectory directory;
    if (!archive.Open(archiveName) || !ReadCentralDirectory(archive, directory)) return kExtractFailed;
    std::wstring destination = WithoutTrailingSeparators(WideFromAnsi(folder));
    if (!CreateFolderTree(destination)) return kExtractFailed;
    ProgressMeter meter(TotalSize(directory), progress);
    if (!Extraction(archive, directory, destination, meter).ExtractAll()) return kExtractFailed;
    meter.Finish();
    return kExtractSucceeded;
}

}  // namespace
}  // namespace zip

int ExtractArchive(const std::string& archivePath, const std::string& folder,
                   const ExtractProgress& progress) {
    try {
        return zip::Extract(archivePath, folder, progress);
    } catch (const std::bad_alloc&) {
        // A directory that claims more records than memory holds is a failed archive, not a crash.
        return kExtractFailed;
    }
}

}  // namespace platform
