/*
 * Constructing an application registers it in one shared pointer; run() then launches it at most
 * once.
 */
#include "engine/core/Application.h"

namespace engine {
namespace {
Application* current = nullptr;
}

Application::Application() { current = this; }

Application::~Application() {
    // An older instance's destruction leaves a newer one registered.
    if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

bool Application::run() {
    if (launched_) return true;
    // Set before the call, so a nested run() returns at once.
    launched_ = true;
    return applicationDidFinishLaunching();
}

}  // namespace engine
