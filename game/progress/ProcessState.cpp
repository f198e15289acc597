#include "game/progress/ProcessState.h"

#include "engine/platform/ProcessState.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"

void resetProcessState() {
    // The managers go last: scenes that leave may still ask them for a setting or a phrase.
    engine::resetProcessState();
    GameManager::freeGameManager();
    LangManager::freeLangManager();
}
