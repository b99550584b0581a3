# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- Settings…: the Plugins tab connects Claude Code in this walk's home folder; the Permissions
# tab lists what the first macros need. Leaves the settings window open on its General tab. ----
claude_settings="$HOME/.claude/settings.json"
mkdir -p "$HOME/.claude"
printf '{"model": "opus"}' >"$claude_settings"
click "Settings…"
check "Settings… shows the settings window" walk window Settings
check "the Plugins tab comes to the front" walk tab Settings Plugins
check "it lists the built-in plugins of Claude Code and Codex" walk shows Settings "Built in"
check "Claude Code's card" walk shows Settings "Claude Code"
check "Codex's card" walk shows Settings "Codex"
check "Claude Code's row offers to set it up" walk shows Settings "Not connected yet. Claude Code needs to be told"
hooked() { grep -q "agent-hook claude" "$claude_settings"; }
set_up() {
  walk press Settings "Set Up…" && walk window "Connect Claude Code" && walk press "Add to Claude Code" &&
    eventually hooked
}
check "Set Up… then Add to Claude Code writes the hook" set_up
check "the hook is this program" grep -qF "'$(readlink -f "$brindlet")' agent-hook claude" "$claude_settings"
check "the settings it had are kept" grep -Eq '"model" ?: "opus"' "$claude_settings"
check "and a copy of the file as it was is kept beside it" \
  test "$(cat "$claude_settings.before-brindlet")" = '{"model": "opus"}'
check "the row says it is connected" walk shows Settings "Connected to Claude Code"
tested() { walk press Settings Test && walk shows Settings "It arrived."; }
check "Test reports that the pretend report arrived" tested
check "the Permissions tab comes to the front" walk tab Settings Permissions
check "it lists what the first macros need" walk shows Settings "USED BY YOUR MACROS"
check "notifications are needed by “Say Hello”" walk shows Settings "Needed by: " "Say Hello"
check "the other permissions are listed as not needed yet" walk shows Settings "NOT NEEDED YET"
check "the General tab comes back to the front" walk tab Settings General
