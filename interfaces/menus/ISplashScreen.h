#pragma once
// What lower code reaches of the splash scene's start-up (menus/startup/SplashScreen.h): the gate
// that loads the menu once everything it waits for is ready. The game statics call it when the game
// data arrives while the splash scene is active.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

class ISplashScreen : public engine::Component {
public:
    ~ISplashScreen() override = 0;

    // The live start-up, else the first active one among the loaded scenes; null when there is none.
    static ISplashScreen* Instance() {
        if (!instance_) {
            instance_ = engine::FindFirstActive<ISplashScreen>();
        }
        return instance_.Get();
    }

    // Loads the menu once the logo is over, the game data is loaded and the profile exists; at most
    // once a process.
    virtual void LoadNextScene() = 0;

protected:
    ISplashScreen() = default;

private:
    static inline engine::Ref<ISplashScreen> instance_;
};

inline ISplashScreen::~ISplashScreen() = default;
