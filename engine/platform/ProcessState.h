#pragma once
// Puts the engine's process-wide state back as a fresh process has it, for whoever runs the engine more
// than once in one process (tests do, between cases): no running scene, renderer or lockstep, the
// director's default sizes, scale and pace; no sound engine and the default audio backend; empty
// texture, sprite-frame and font caches; no asset source or search paths; no shared key/value store (the
// next use opens one in memory); no event stream; no Java handlers; nothing left to autorelease.
// The application's name and writable folder stay: they are the host's, set once.
// Main thread only, while no other thread of the engine runs.

namespace engine {

void resetProcessState();

}  // namespace engine
