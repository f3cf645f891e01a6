// Identifiers of the resources in kvaril.rc.
#pragma once

#define IDI_KVARIL 1
#define IDI_NEW_GAME 11
#define IDI_SHOW_LINES 12
#define IDI_CLOSE 13
#define IDI_HELP 14
