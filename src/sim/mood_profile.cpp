/*
 * Maps each mood to fixed movement figures, given in MoodProfile's field order.
 */
#include "sim/mood_profile.h"

namespace lumbo {

MoodProfile profile_for(Mood mood)
{
    switch (mood) {
    case Mood::Feliz:
        // Raiva below chases at 700 with 4000 acceleration and a jitter of 2.
        return {70.0F, 420.0F, 1800.0F, 0.0F, 260.0F, 0.0F, 30.0, true, false};
    case Mood::Raiva:
        return {110.0F, 700.0F, 4000.0F, 0.0F, 420.0F, 2.0F, 60.0, true, false};
    case Mood::Triste:
        return {40.0F, 140.0F, 600.0F, 220.0F, 0.0F, 0.0F, 20.0, false, false};
    case Mood::Sozinho:
        return {50.0F, 220.0F, 900.0F, 120.0F, 0.0F, 0.0F, 30.0, false, true};
    case Mood::Sono:
        return {30.0F, 90.0F, 400.0F, 60.0F, 0.0F, 0.0F, 8.0, false, false};
    }
    // A value outside the listed moods gets Feliz's profile.
    return profile_for(Mood::Feliz);
}

} // namespace lumbo
