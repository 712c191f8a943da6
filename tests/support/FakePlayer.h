#pragma once

#include "FakeClock.h"
#include "FakePlayerBackend.h"
#include "Playback/AudioPlayerStore.h"

// The real AudioPlayerStore over a fake backend and a fake clock: its ticks come from clock.advance(),
// its engine events from the backend's land(), reachEnd() and fail().
struct FakePlayer
{
    FakeClock clock;
    FakePlayerBackend *backend = new FakePlayerBackend;
    AudioPlayerStore player { std::unique_ptr<PlayerBackend>(backend), &clock };
};
