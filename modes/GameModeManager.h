#pragma once
// The base of the rules of a match, found by the match manager on its game-mode object: the flags the
// rest of the match consults, the mode's rules hung on the match loop, what a player car's death
// means, and the one game over of a match.
//
// The rules are written once over the seam a mode is reached through (IGameModeManager, or a mode's
// own such as IWaveManager, which derive from it), so that every mode stands on the same code without
// a second component base: GameModeManager is the plain one, the wave rules are GameModeRules over
// IWaveManager.

#include "engine/content/Describe.h"
#include "engine/core/Sequence.h"
#include "interfaces/modes/IGameModeManager.h"

template <class Seam>
class GameModeRules : public Seam {
public:
    engine::SequenceHandle gameOverRoutine;  // the game-over sequence, once it has begun

    // The mode's rules each frame and each physics step, while the match loop runs.
    virtual void GameModeUpdate() {}
    virtual void FixedGameModeUpdate() {}
    // First in the match's build: hangs the rules on the match loop. A mode's own comes after this.
    void Initialize() override;
    // A second after the match's build.
    void StartGame() override {}
    virtual void EndGame() {}
    // Here the car dies.
    void CheckDeath(NewPlayerCar& dyingPlayer, NewCarClass* hitterScript) override;
    // The first request decides; every later one is refused with an error log. Either way the match
    // loop stops at once.
    void CallGameOver(bool winOrLose) final;
    // Shows the game-over screen with the result `delay` seconds of real time later, so that it also
    // comes while the game is paused.
    virtual engine::Sequence GameOver(float delay, bool winOrLose);
};

class GameModeManager : public GameModeRules<IGameModeManager> {
public:
    static void Describe(engine::TypeBuilder<GameModeManager>& type);
};
