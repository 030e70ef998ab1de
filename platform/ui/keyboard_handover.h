#pragma once
// When one of the application's windows closes while it has the keyboard, the window that had
// the keyboard before it (the modal window below, an owner) gets it back, as a window manager
// does. Without one (a bare X server, offscreen) no window would be active afterwards and the
// person's next key would go nowhere; Qt's own dialogs (the print dialog's questions) close the
// same way. Only a closing window of ours moves the keyboard, so nothing is taken from another
// program the person switched to.
//
// Held while forms exist (Form counts them), so that a module unloaded with its last form leaves
// no filter behind.
class QObject;

namespace ui {

void holdKeyboardHandOver();
void releaseKeyboardHandOver();

} // namespace ui
