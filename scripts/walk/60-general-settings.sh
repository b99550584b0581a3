# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- Settings…: the General page's open-at-login and appearance. --------------------------------
portal_mock EmitSignal "$settings" SettingChanged ssv \
  "[<'org.freedesktop.appearance'>, <'color-scheme'>, <<uint32 2>>]"
click "Settings…"
check "Settings… shows the settings window" walk window Settings
autostart="$XDG_CONFIG_HOME/autostart/org.brindlet.Brindlet.desktop"
press() { walk press Settings "$1"; }
stored_appearance() { grep -Eq "\"Appearance\" *: *\"$1\"" "$XDG_CONFIG_HOME/Brindlet/defaults.json"; }
login_on() { press "Open Brindlet at login" && eventually is_file "$autostart"; }
login_off() { press "Open Brindlet at login" && eventually is_gone "$autostart"; }
choose() { press "$1" && eventually stored_appearance "$2"; }
check "ticking Open Brindlet at login writes the autostart entry" login_on
check "the entry starts this program" grep -qx "Exec=$(readlink -f "$brindlet")" "$autostart"
check "unticking it removes the entry" login_off
check "the settings window starts light" eventually is_light Settings
check "choosing Dark stores it" choose Dark dark
check "and turns the settings window dark at once, whatever the desktop prefers" eventually is_dark Settings
check "Match the System stores it" choose "Match the System" system
check "and the window follows the light desktop again" eventually is_light Settings
