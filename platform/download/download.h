// The download component: one file fetched in the background over HTTP (several connections,
// each a byte range of the file) or FTP (one connection), reporting through an event procedure.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Codes passed to the event procedure.
enum DownloadEventCode : int {
    kDownloadEnded = 4,          // once per task and always last, whether or not the file is whole
    kDownloadBlockWritten = 16,  // a block of data is now in the file
    kDownloadFailed = 18,        // the transfer failed for good; kDownloadEnded follows
};

// Identifies a task; 0 is no task. Handles are never reused, so a stale one finds nothing.
using DownloadHandle = uintptr_t;

// (code, object, length, data, task):
//   kDownloadBlockWritten: object = connection number from 1, length = the block's size,
//                          data = address of its bytes (valid during the call only);
//   kDownloadFailed:       length = the HTTP status (>= 400) or the Win32 / WinINet error
//                          (ERROR_FILE_TOO_LARGE: longer than largestFile, stated or arriving;
//                          ERROR_DISK_FULL: the stated length does not fit on the volume with
//                          keepFree bytes left over;
//                          ERROR_INVALID_DATA: answers that do not describe one and the same file
//                          of a known length, such as a total of "*", a total or a version that
//                          changes from one answer to the next;
//                          ERROR_HTTP_REDIRECT_FAILED: a redirect to another scheme, from https
//                          to http, or more than a few in a row); when errors that may pass
//                          outlast retryGiveUpMs, the last one met (503, say, or
//                          ERROR_INTERNET_TIMEOUT);
//   otherwise object, length and data are 0. task is the task's handle.
// A failed task leaves its file as it is, and a resumable one its record beside it.
// Calls come on the component's own threads. Block events of different connections may come at
// the same time; kDownloadFailed and kDownloadEnded come alone, after every block event.
using DownloadEventProc = void (*)(int code, intptr_t object, intptr_t length, intptr_t data,
                                   DownloadHandle task);

constexpr int kDownloadKind = 0x1000;

struct DownloadTask {
    int kind = 1;                                   // adding a task sets kDownloadKind in its copy
    std::string url;                                // http://, https:// or ftp:// address
    std::wstring savePath;                          // the local file to create
    std::string ftpUser = "anonymous";              // used when the address names no account
    std::string ftpPassword = "guest@example.com";
    int connections = 1;                            // parallel connections (HTTP with ranges)
    int bytesPerReceive = 0;                        // shared by the connections; 0: largestReceive
    int connectTimeoutMs = 20000;
    int sendTimeoutMs = 20000;
    int receiveTimeoutMs = 20000;
    int stopWaitMs = 1000;                          // how long stopping waits for the connections
    int largestReceive = 20480;                     // most bytes taken in one receive
    int64_t largestFile = INT64_MAX;                // a longer file fails the task
    int64_t keepFree = 0;                           // bytes the file must leave free on its volume
    // Errors that may pass (an HTTP 5xx, 408 or 429, a connection that breaks, is refused or
    // times out) are tried again after a pause: retryFirstPauseMs, doubled at each attempt in a
    // row that brings no byte up to retryLongestPauseMs, or what the answer's Retry-After asks
    // for up to that same cap. Once the task has brought no byte for retryGiveUpMs it fails with
    // the last such error. Other errors (any other 4xx, a refused redirect, a file too large or
    // without room, answers that do not describe one file, a write that fails) end it at once.
    int retryFirstPauseMs = 1000;
    int retryLongestPauseMs = 16000;
    int retryGiveUpMs = 120000;
    // HTTP: keep a record beside the file of what it holds ("<savePath>.resume", removed once the
    // file is whole), and continue the file that an earlier task for the same address left at
    // savePath when the server still has that version of it: its first answer must name the
    // record's validator (the same strong ETag, or the same Last-Modified where that is a strong
    // validator). Otherwise the file starts anew. Without a strong validator no record is kept.
    bool resumable = false;
    DownloadEventProc onEvent = nullptr;
};

// True when a resumable task for `task`'s address would continue the file at its savePath.
bool CanResumeDownload(const DownloadTask& task);
// Deletes a download's file and its resume record; true when neither is left.
bool RemoveDownload(const std::wstring& savePath);

// Starts the transfer in the background and stores its handle in `handle` (0 and false when no
// thread could be started). Every failure after that is reported through the events.
bool AddDownloadTask(DownloadHandle& handle, const DownloadTask& task);
// Bytes written to the file so far; 0 for an unknown handle.
int64_t GetDoneLength(DownloadHandle handle);
// Bytes written since the previous query of this figure; each query resets it to 0.
int64_t GetSpeedFigure(DownloadHandle handle);
// Ends the task and frees it. Waits up to the task's stopWaitMs for its connections and its
// kDownloadEnded event; a connection stuck in the network past that is abandoned, and then the
// event may follow just after the return. Does nothing for 0 or an unknown handle.
void StopDownload(DownloadHandle handle);

}  // namespace platform
