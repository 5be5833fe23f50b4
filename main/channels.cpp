/*
 * Fills the toolbar from a table and gives each row its own click procedure, generated at compile
 * time from the row number. A click looks up the page path in the same table by that number and
 * loads it into the browser box. Table, procedures and bar share one row order, so rows can be
 * reordered in the table alone.
 */
#include "main/channels.h"

#include <utility>

#include "main/assets.h"
#include "main/main_window.h"
#include "main/portal.h"
#include "platform/controls/browser_box.h"
#include "platform/controls/picture_box.h"
#include "skin/engine.h"
#include "skin/state/lifecycle.h"

namespace lumora {
namespace {

// Used by both the table's last row and SelectStartChannel, which picks the item by its label: the
// two must match.
const char kStartChannel[] = "首页目录";

template <size_t Row>
void SelectChannel() {
    MainBrowserBox()->SetAddress(PortalAddress(kChannels[Row].pagePath));
    MainPictureBox()->SetVisible(false);
    // The page takes the keys at once: Page Down and the wheel need no click into it first.
    MainBrowserBox()->TakeFocus();
}

// The engine calls procedures without arguments, so each row needs a procedure of its own.
template <size_t... Rows>
constexpr std::array<void (*)(), sizeof...(Rows)> SelectProcedures(std::index_sequence<Rows...>) {
    // Expands to &SelectChannel<0>, &SelectChannel<1> and so on, up to 11 for twelve rows.
    return {&SelectChannel<Rows>...};
}

}  // namespace

// kChannelCount fixes the size: an extra row does not compile, but a missing one leaves a last
// entry with a null label and icon, so change the count together with the rows.
const ChannelItem kChannels[kChannelCount] = {
    {"奇艺高清", kChannelIcon_hd_badge, kChannelIcon_hd_badge_size, "/ttv/qiyi.html"},
    {"PPS", kChannelIcon_peers, kChannelIcon_peers_size, "/ttv/pps.htm"},
    {"在线音乐", kChannelIcon_music_notes, kChannelIcon_music_notes_size, "/ttv/music.html"},
    {"高清电影", kChannelIcon_clapperboard, kChannelIcon_clapperboard_size, "/TTV/sopcast.html"},
    {"PPTV", kChannelIcon_monitor, kChannelIcon_monitor_size, "/ttv/pptv.html"},
    {"体育直播", kChannelIcon_football, kChannelIcon_football_size, "/ttv/typd.html"},
    {"UUSEE", kChannelIcon_eye, kChannelIcon_eye_size, "/ttv/uus.html"},
    {"沸点直播", kChannelIcon_flame, kChannelIcon_flame_size, "/ttv/pipi.html"},
    {"天翼网视", kChannelIcon_satellite_dish, kChannelIcon_satellite_dish_size, "/ttv/kan1.html"},
    {"在线电视", kChannelIcon_tv, kChannelIcon_tv_size, "/tv"},
    {"Lumora首页", kChannelIcon_home, kChannelIcon_home_size, "/ttv/ty.htm"},  // the tray icon's mark
    {kStartChannel, kChannelIcon_directory, kChannelIcon_directory_size, "/ttv/ty.htm"},
};

const std::array<void (*)(), kChannelCount> kSelectChannel =
    SelectProcedures(std::make_index_sequence<kChannelCount>());

void AddChannelBar(HWND window) {
    skin::SkinEngine& skinObject = *skin::SkinObject();
    for (size_t row = 0; row < kChannelCount; ++row) {
        const ChannelItem& channel = kChannels[row];
        skinObject.AddToolbarItem(window, channel.label, skin::ByteSpan(channel.icon, channel.iconSize),
                                  nullptr, kSelectChannel[row]);
    }
}

// Loads no page: OnCreated sets the browser box's address itself.
void SelectStartChannel() { skin::SkinObject()->SelectToolbarItem(MainWindow()->hwnd(), kStartChannel); }

}  // namespace lumora
