#pragma once
// The autopilot in the tutorial match: a player reads a tip shown as a wave starts once the wave is
// out, then presses what it teaches by a tap on its widget: the continue button, the special button
// once the special is charged, the free revive after a death, or the drive pedal, held down until
// the tip is gone.

class Taps;

class TutorialTips {
public:
    // Presses the shown tip's control; nothing outside the tutorial or while a wave is coming out.
    // Lets go of the pedal once its tip is gone.
    static void Press(Taps& taps);
};
