/*
 * Offers downloads as plain functions over a registry that maps handles to shared jobs. Adding a
 * task registers its job and starts it, queries look it up, and stopping takes it out of the map
 * first. The registry lock is not held while a job starts, stops or is queried; the shared pointer
 * keeps the job alive meanwhile.
 */
#include "download.h"

#include <map>
#include <memory>
#include <mutex>

#include "download_job.h"
#include "platform/file_moves.h"
#include "platform/text.h"
#include "resume_file.h"

namespace platform {
namespace {

using download::Job;

// The running and ended tasks by handle, until StopDownload frees them.
struct Registry {
    std::mutex lock;
    std::map<DownloadHandle, std::shared_ptr<Job>> jobs;
    DownloadHandle lastHandle = 0;
};

Registry& Tasks() {
    static Registry registry;
    return registry;
}

std::shared_ptr<Job> Find(DownloadHandle handle) {
    Registry& r = Tasks();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.jobs.find(handle);
    return it == r.jobs.end() ? nullptr : it->second;
}

}  // namespace

bool CanResumeDownload(const DownloadTask& task) {
    download::ResumeRecord record;
    return task.resumable && download::ReadResumeRecord(task.savePath, task.url, record);
}

bool RemoveDownload(const std::wstring& path) {
    // The file goes first: if it cannot be removed, its resume records are left alone.
    return RemoveFileAt(path) && RemoveFileAt(download::ResumeRecordPath(path)) &&
           RemoveFileAt(download::FreshResumeRecordPath(path));
}

bool AddDownloadTask(DownloadHandle& handle, const DownloadTask& task) {
    Registry& r = Tasks();
    std::shared_ptr<Job> job;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        handle = ++r.lastHandle;
        job = std::make_shared<Job>(handle, task);
        // Registered before it starts, so an event that comes at once already finds its handle.
        r.jobs.emplace(handle, job);
    }
    if (job->Start()) return true;
    std::lock_guard<std::mutex> guard(r.lock);
    r.jobs.erase(handle);
    handle = 0;
    return false;
}

int64_t GetDoneLength(DownloadHandle handle) {
    std::shared_ptr<Job> job = Find(handle);
    return job ? job->DoneLength() : 0;
}

int64_t GetSpeedFigure(DownloadHandle handle) {
    std::shared_ptr<Job> job = Find(handle);
    return job ? job->TakeSpeedFigure() : 0;
}

void StopDownload(DownloadHandle handle) {
    std::shared_ptr<Job> job;
    {
        Registry& r = Tasks();
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.jobs.find(handle);
        if (it == r.jobs.end()) return;
        // Taken out under the lock, so a second stop finds nothing. The wait in Stop comes after
        // unlocking, or event procedures that query a task would block on it.
        job = std::move(it->second);
        r.jobs.erase(it);
    }
    job->Stop();
}

}  // namespace platform
