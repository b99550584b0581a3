# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- Offers that arrive while the editor window is closed: the window comes forward with the
# review over it, and the answer reaches the files. Leaves the main window open, with the macros
# "Closed Proposal" and "Closed File" added. ----------------------------------------------------
closed() { walk close Brindlet && eventually editor_closed; }

check "the editor window closes with the window manager's close button" closed
proposal=$(proposed "Closed Proposal")
check "brindlet propose offers the macro while the window is closed" test -n "$proposal"
check "the window comes forward with the proposal's review" walk window 'Add “Closed Proposal”?'
proposal_added() { walk press "Add, Switched Off" && eventually has_field "Closed Proposal" '"isEnabled" : false'; }
check "Add, Switched Off stores it switched off" proposal_added
status_says_accepted() { "$brindlet" status "$proposal" | grep -q "^The person accepted “Closed Proposal”\."; }
check "brindlet status tells the agent it was accepted" eventually status_says_accepted

check "the editor window closes again" closed
exchange_file "Closed File" "$scratch/Closed File.brindlet"
timeout 20 "$brindlet" "$scratch/Closed File.brindlet" >/dev/null 2>&1 || true
check "a file opened while the window is closed is reviewed, ticked, accepted and listed switched off" \
  accepted "Closed File"

# The same through the desktop's opener, with the desktop entry and the file type installed for
# the person as the build installs them: the file reads as a macro, and `gio open` hands it to the
# running copy, which offers it for review; declined, it stores nothing.
"$here/scripts/install-desktop-entry" "$build" >/dev/null
exchange_file "Opened File" "$scratch/Opened File.brindlet"
reads_as_a_macro() {
  gio info -a standard::content-type "$scratch/Opened File.brindlet" |
    grep -qx "  standard::content-type: application/x-brindlet"
}
check "the desktop reads a .brindlet file as a Brindlet macro" reads_as_a_macro
gio open "$scratch/Opened File.brindlet" >/dev/null 2>&1 || true
opened_declined() { walk window 'Add “Opened File”?' && walk press "Don't Add" && eventually no_macro "Opened File"; }
check "gio open reaches the running copy, which shows the review" opened_declined
