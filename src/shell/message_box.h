// The program's two failure messages and how they reach the user.
#pragma once

struct Platform;

constexpr const char* kFileReadErrorText = "File read error. ";

// Shows `text` in a modal message box through the platform, or on standard error when there
// is no platform or no display.
void ShowMessageBox(const Platform* platform, const char* text);
