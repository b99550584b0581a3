# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- Offers reviewed in the main window, the activity view and the global variables. ---------
# Leaves the main window open on the Global Variables page, with the macro "Walk Import" added.

# Opened with the application while it runs: the running copy offers it for review.
exchange_file "Walk Import" "$scratch/Walk Import.brindlet"
timeout 20 "$brindlet" "$scratch/Walk Import.brindlet" >/dev/null 2>&1 || true
check "a file opened with the application is reviewed, ticked, accepted and listed switched off" \
  accepted "Walk Import"
# Dropped onto the sidebar from outside, as from a file manager.
exchange_file "Walk Drop" "$scratch/Walk Drop.brindlet"
check "a file dropped onto the sidebar is offered" walk drop "$scratch/Walk Drop.brindlet" Activity
check "and is reviewed, ticked, accepted and listed switched off" accepted "Walk Drop"

# An agent's proposal (agents may not offer code steps), declined; the agent asks for its status.
proposal=$(proposed "Walk Proposal")
check "brindlet propose offers the macro" test -n "$proposal"
check "the proposal shows its review" walk window 'Add “Walk Proposal”?'
declined() { walk press "Don't Add" && eventually no_macro "Walk Proposal"; }
check "Don't Add declines it and stores nothing" declined
status_says_declined() { "$brindlet" status "$proposal" | grep -q "^The person declined “Walk Proposal”\."; }
check "brindlet status tells the agent it was declined" eventually status_says_declined

# A run, and what each of its steps did, in the activity view.
check "the imported macro runs from its row's menu" walk menu "Walk Import" Run
check "the run is recorded" eventually ran "Walk Import"
check "Activity opens from the sidebar's Tools" walk select Activity
check "its run opens on a click" walk open-run "Walk Import"
check "the opened run shows its step's line and output" walk line "stdout = walked"

# A global variable added, edited and removed in the Variables view, each checked in its file.
globals="$XDG_DATA_HOME/Brindlet/globals.json"
holds() { grep -q "\"walkCount\" : $1" "$globals"; }
check "Global Variables opens from the sidebar's Tools" walk select "Global Variables"
added() { walk fill name walkCount && walk fill value 3 && walk press Brindlet Add && eventually holds 3; }
check "a global is added, its typed value stored as a number" added
edited() { walk enter "Value of walkCount" 4.5 && eventually holds 4.5; }
check "editing its value and pressing Return stores the new value" edited
no_global() { ! grep -q '"walkCount"' "$globals"; }
removed() { walk press Brindlet "Remove walkCount" && eventually no_global; }
check "the trash button removes it" removed
