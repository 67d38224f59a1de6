// The keyboard focus, kept in the page so that the program's keys reach it.
#pragma once

// Tab and Shift+Tab go round the page's own controls; before the program
// starts.
void KeepFocusInPage();
