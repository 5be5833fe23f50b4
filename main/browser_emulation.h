// The document mode of the browser box: a hosted browser control renders as its oldest engine
// unless the program is listed for a newer one.
#pragma once

namespace lumora {

// Where the browser control looks for its mode, per user (no elevation needed).
extern const wchar_t kBrowserEmulationKey[];
// The newest mode, whatever a page's doctype says.
constexpr unsigned long kNewestDocumentMode = 11001;

// Lists this program, under the file name it runs as, for the newest mode. Before the control
// is made: it reads the list when it starts. Other programs' entries are left as they are.
bool ListForNewestDocumentMode();

}  // namespace lumora
