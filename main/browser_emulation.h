// The browser box's settings that the browser control reads per program, from lists in the
// user's registry (no elevation needed), before it starts.
#pragma once

namespace lumora {

// The document mode: a hosted browser control renders as its oldest engine unless the program
// is listed for a newer one.
extern const wchar_t kBrowserEmulationKey[];
// The newest mode, whatever a page's doctype says.
constexpr unsigned long kNewestDocumentMode = 11001;
// Pages at the display's scale: a hosted control draws a CSS pixel as one device pixel, small on
// a scaled display, unless the program is listed here.
extern const wchar_t kPagesAtDisplayScaleKey[];

// List this program, under the file name it runs as, for the newest mode and for pages drawn at
// the display's scale. Other programs' entries are left as they are.
bool ListForNewestDocumentMode();
bool ListForPagesAtDisplayScale();

}  // namespace lumora
