// Folder creation for extraction.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/folder_tree.h"

namespace platform::zip {

// Makes the folders of entries for several threads at once. Files are staged in their own
// folder, which may thus be made before the entries ahead of them are in place; a run that
// fails takes back the folders that no entry in place came to need.
class EntryFolders {
public:
    bool Make(const std::wstring& folder);
    // `folder` and those above it hold an entry in place: they stay whatever happens next.
    void Keep(const std::wstring& folder);
    // Removes, innermost first, the folders made here and not kept. Only empty ones go, so
    // nothing that was there before can be lost.
    void TakeBackUnkept();

private:
    std::mutex mutex_;
    std::wstring lastMade_;             // entries of one folder usually follow each other
    std::vector<std::wstring> made_;
    std::vector<std::wstring> kept_;
};

}  // namespace platform::zip
