// The update's journal: one text record per line, each on disk before the step it names is
// taken. Whoever writes it holds it locked, so another program that starts meanwhile knows the
// swap is under way and leaves it alone; after a power cut or a killed process the lock is gone
// and the next start reads what was done.
#pragma once
#include <string>
#include <vector>

#include "platform/handles.h"

namespace common {

class UpdateJournal {
public:
    // A new journal at `path`; false when one is there already or it cannot be made.
    bool Create(const std::wstring& path);

    enum class Found { None, Busy, Opened, Unreadable };
    // An existing journal, read and held: Busy while another process holds it.
    Found Open(const std::wstring& path);

    // Appends `record` (one line, no line end) and flushes it to disk.
    bool Append(const std::string& record);
    // Every complete record; a last line that a power cut tore off is none.
    const std::vector<std::string>& records() const { return records_; }
    bool Has(const std::string& record) const;
    bool open() const { return static_cast<bool>(file_); }

    // Removes the journal and lets go of it: the swap it recorded is over.
    bool Remove();

private:
    // Reads every complete record; returns the bytes they take.
    size_t ReadRecords();

    std::wstring path_;
    platform::UniqueHandle file_;
    std::vector<std::string> records_;
};

}  // namespace common
