"""The channel bar's icons in the order of the channel table, each in the format its row names.
Row 11's file is also the tray icon."""
import pictograms
import logo
from tiles import tile_icon

# Byte size of a one-image .ico: 22 header + 40 bitmap header + palette + pixels + AND mask.
ICO_SIZES = {(64, 8): 5694, (32, 24): 3262, (64, 24): 12862, (32, 32): 4286}

# (label, file, pixels, bits per pixel, draw(size))
CHANNELS = [
    ("奇艺高清", "channel_hd_badge.ico", 64, 8, lambda s: tile_icon(s, "emerald", pictograms.hd_badge)),
    ("PPS", "channel_peers.ico", 32, 24, lambda s: tile_icon(s, "blue", pictograms.peers)),
    ("在线音乐", "channel_music_notes.ico", 64, 24,
     lambda s: tile_icon(s, "violet", pictograms.music_notes)),
    ("高清电影", "channel_clapperboard.ico", 64, 24,
     lambda s: tile_icon(s, "charcoal", pictograms.clapperboard)),
    ("PPTV", "channel_monitor.ico", 32, 24, lambda s: tile_icon(s, "navy", pictograms.monitor)),
    ("体育直播", "channel_football.ico", 32, 32, lambda s: tile_icon(s, "green", pictograms.football)),
    ("UUSEE", "channel_eye.ico", 32, 32, lambda s: tile_icon(s, "cyan", pictograms.eye)),
    ("沸点直播", "channel_flame.ico", 32, 32, lambda s: tile_icon(s, "orange", pictograms.flame)),
    ("天翼网视", "channel_satellite_dish.ico", 32, 32,
     lambda s: tile_icon(s, "indigo", pictograms.satellite_dish)),
    ("在线电视", "channel_tv.ico", 32, 32, lambda s: tile_icon(s, "rose", pictograms.tv_set)),
    ("Lumora首页", "channel_home.ico", 32, 32, logo.build),
    ("首页目录", "channel_directory.ico", 32, 32,
     lambda s: tile_icon(s, "amber", pictograms.directory)),
]
