# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- Open Editor… from the tray: the window shows in the accessibility tree. ------------------
click "Open Editor…"
check "Open Editor… shows the editor window to assistive technology" \
  walk window Brindlet

# --- The desktop turns dark: the open window follows without a restart. -----------------------
check "the window starts light, as the desktop prefers" eventually is_light
portal_mock EmitSignal "$settings" SettingChanged ssv \
  "[<'org.freedesktop.appearance'>, <'color-scheme'>, <<uint32 1>>]"
check "the desktop's switch to dark turns the open window dark" eventually is_dark
