#pragma once

namespace trevalia {

// Starts the program: splash, data module, main window, login dialog, message loop.
int runApplication(int argc, char *argv[]);

} // namespace trevalia
