#include "profile/GameStatics.h"

GameStatics* GameStatics::Instance() {
    return dynamic_cast<GameStatics*>(IGameStatics::Instance());
}
