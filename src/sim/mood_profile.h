#pragma once

#include "model/mood.h"

namespace lumbo {

// The movement figures of a mood. Speeds in points per second,
// chase_accel in points per second squared, stop_radius and jitter in
// points, sleep_after in seconds.
struct MoodProfile {
    float walk_speed = 0.0F;
    float chase_speed = 0.0F;
    float chase_accel = 0.0F;
    float stop_radius = 0.0F;
    float grab_speed = 0.0F;
    float jitter = 0.0F;
    double sleep_after = 0.0;
    bool may_grab = false;
    bool faces_cursor = false;
};

MoodProfile profile_for(Mood mood);

} // namespace lumbo
