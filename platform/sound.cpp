// Sound: the beep and tones, silent while sound is switched off.
#include "platform/sound.h"

namespace platform {

void beep(Console& con) {
    if (con.soundOn) con.frontend.beep();
}

void tone(Console& con, float hertz, float ticks) {
    if (con.soundOn) con.frontend.tone(hertz, ticks);
}

void setSound(Console& con, bool on) { con.soundOn = on; }

}  // namespace platform
