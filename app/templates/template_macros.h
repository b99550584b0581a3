#pragma once
// The macro each ready-made example builds, one function per example, named after its id.
// Every call gives new ids; the catalogue (macro_template.cpp) pairs them with their gallery
// entries.
#include "model/macro.h"

namespace brindlet::TemplateMacros {

// Start simple, network, handy shortcuts and the safety net (template_macros_simple.cpp).
Macro hotkey();
Macro time();
Macro offline();
Macro quietAtWork();
Macro surfowlLog();
Macro quickNote();
Macro cleanLink();
Macro textExpansion();
Macro script();
Macro failureAlert();
Macro blank();

// AI agents, mail and calendar, money and posting (template_macros_people.cpp).
Macro claudeNeeds();
Macro claudeDone();
Macro codexDone();
Macro invitation();
Macro joinMeeting();
Macro importantMail();
Macro paid();
Macro salesLog();
Macro postEverywhere();
Macro goingLive();
Macro announceRelease();
Macro postSale();

// Files, desk and hardware, time and attention (template_macros_desk.cpp).
Macro sortDownloads();
Macro fileScreenshots();
Macro docked();
Macro unplugged();
Macro onACall();
Macro headphones();
Macro keepAwake();
Macro morning();
Macro stretch();
Macro focusTimer();
Macro distractionFree();

}  // namespace brindlet::TemplateMacros
