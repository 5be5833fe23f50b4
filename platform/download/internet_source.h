// Opening the body of the file to fetch: an HTTP response from a given byte on, or an FTP file.
#pragma once
#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/http_request.h"
#include "platform/web_address.h"

namespace platform::download {

using platform::Address;
using platform::Timeouts;

// An open body.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Waits for at least one byte and takes at most `size`; got = 0 at the end of the body.
    // False when the receive failed (GetLastError tells why).
    virtual bool Read(char* buffer, DWORD size, DWORD& got) = 0;
};

struct Opened {
    std::unique_ptr<ByteStream> stream;  // null when the attempt failed
    int64_t firstByte = 0;               // file offset of the stream's first byte
    int64_t endByte = -1;                // one past its last byte; -1 when the body ends unstated
    int64_t total = -1;                  // the file's length; -1 when the server gave none
    bool ranged = false;                 // the server answered the byte range asked for
    std::string validator;               // names this version of the file in If-Range; may be empty
    DWORD error = 0;                     // why it failed: HTTP status >= 400 or a Win32 error
    bool lasting = false;                // trying again will not help
    int64_t retryAfterMs = -1;           // the pause the failed answer asked for (Retry-After)
};

// An Internet session with the task's time-outs, for all the task's connections.
HINTERNET OpenSession(const Timeouts& timeouts, int connections);

// GET of bytes `from` to `last` (-1: to the end). With a validator, only from that version of the
// file: a server whose file has changed answers with the whole new one (status 200). A status of
// 5xx, 408 or 429 may pass; any other failing status is lasting.
Opened OpenHttp(HINTERNET session, const Address& address, const Timeouts& timeouts, int64_t from,
                int64_t last, const std::string& validator);
// The whole file, byte for byte; the account of the address, else the one given.
Opened OpenFtp(HINTERNET session, const Address& address, const Timeouts& timeouts,
               const std::string& user, const std::string& password);

}  // namespace platform::download
